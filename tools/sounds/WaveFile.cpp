/*
 * Builds a complete WAV file in memory, a 44-byte header followed by the samples, with the numbers
 * passing through two helpers that fix little-endian order on any host.
 */
#include "WaveFile.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

void append16(QByteArray &b, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 2);
}

void append32(QByteArray &b, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 4);
}

} // namespace

namespace WaveFile {

QByteArray pcm16Mono(const std::vector<float> &samples, int rate)
{
    const auto dataSize = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + dataSize));
    out.append("RIFF");
    // Leaves out the first 8 bytes, the tag and this field: 44 - 8 = 36.
    append32(out, 36 + dataSize);
    out.append("WAVEfmt ");
    append32(out, 16);
    append16(out, 1); // PCM
    append16(out, 1); // mono
    append32(out, quint32(rate));
    // Bytes per second: 44100 gives 88200.
    append32(out, quint32(rate) * 2);
    append16(out, 2);
    append16(out, 16);
    out.append("data");
    append32(out, dataSize);
    // Clamping first stops loud samples from wrapping: 1.5 becomes 32767.
    for (float s : samples)
        append16(out, quint16(qint16(std::lround(std::clamp(s, -1.f, 1.f) * 32767))));
    return out;
}

} // namespace WaveFile

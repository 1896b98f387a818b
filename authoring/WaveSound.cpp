/*
 * Turns a small PCM wave file into 16-bit mono samples. read() loads the whole file, walks its
 * chunks from byte 12, notes the format in "fmt " and converts the first "data" chunk it meets, so
 * the format has to come first. The members change only after the conversion, so a failed read
 * keeps the earlier sound.
 */
#include "WaveSound.h"

#include <QFile>
#include <QtEndian>

namespace {

// Click sounds are short; a file larger than this is no click.
constexpr qint64 MaxBytes = 8 * 1024 * 1024;

} // namespace

bool WaveSound::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxBytes)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    int channels = 0;
    int bits = 0;
    quint32 rate = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        // A chunk may claim more bytes than the file holds; only those present are used.
        const qint64 available = qMin<qint64>(size, bytes.size() - at - 8);
        if (id == "fmt " && available >= 16) {
            if (qFromLittleEndian<quint16>(body) != 1) // PCM only
                return false;
            channels = qFromLittleEndian<quint16>(body + 2);
            rate = qFromLittleEndian<quint32>(body + 4);
            bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            // Without an earlier "fmt " chunk channels is still 0 and is refused here, which also
            // keeps the division below from dividing by zero.
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0
                || rate > 192000)
                return false;
            const int frameBytes = channels * bits / 8;
            const qint64 frames = available / frameBytes;
            QByteArray out(frames * 2, Qt::Uninitialized);
            for (qint64 f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const char *sample = body + f * frameBytes + c * bits / 8;
                    // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes
                    // 32512.
                    sum += bits == 16 ? qFromLittleEndian<qint16>(sample)
                                      : (int(quint8(*sample)) - 128) * 256;
                }
                qToLittleEndian<qint16>(qint16(sum / channels), out.data() + f * 2);
            }
            m_samples = out;
            m_rate = int(rate);
            return true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return false;
}

qint64 WaveSound::lengthMs() const
{
    return m_rate > 0 ? qint64(m_samples.size() / 2) * 1000 / m_rate : 0;
}

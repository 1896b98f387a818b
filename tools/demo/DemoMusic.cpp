/*
 * Makes an eight-second tune in memory and returns it as a complete WAV file. addNote mixes
 * decaying tones into a float buffer that grows as needed; melody and bass share that buffer, and
 * wav then turns it into 16-bit samples behind a 44-byte header written with appendLe.
 */
#include "DemoMusic.h"

#include <QtEndian>
#include <cmath>
#include <vector>

namespace {

constexpr int Rate = 22050;

double frequency(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Soft bell-like tone: a few harmonics under a quick attack and a long decay.
void addNote(std::vector<float> &out, double start, double length, int note, float gain)
{
    const double f = frequency(note);
    const auto first = std::size_t(start * Rate);
    const auto n = std::size_t(length * Rate);
    if (out.size() < first + n)
        out.resize(first + n, 0.f);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / Rate;
        // Rises over the first 20 ms, so the note does not start with a click, then falls to about
        // 5% at its end.
        const double env = std::min(1.0, t / 0.02) * std::exp(-3.0 * t / length);
        const double w = 2 * M_PI * f * t;
        const double v = std::sin(w) + 0.35 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
        out[first + i] += float(gain * env * v);
    }
}

void appendLe(QByteArray &b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

namespace DemoMusic {

QByteArray wav()
{
    // C major, semitones from A4: C5=3, D5=5, E5=7, G5=10, A5=12, C4=-9, F4=-4, G4=-2, A4=0.
    const int melody[] = {3, 7, 10, 7, 5, 7, 3, -2, 0, 3, 5, 7, 5, 3, 0, 3};
    const int bass[] = {-9, -4, -2, -9};
    const double beat = 0.5;
    std::vector<float> mix;
    for (int i = 0; i < 16; ++i)
        addNote(mix, i * beat, beat * 1.8, melody[i], 0.22f);
    for (int bar = 0; bar < 4; ++bar)
        addNote(mix, bar * 4 * beat, 4 * beat * 1.1, bass[bar] - 12, 0.28f);
    // The last melody note starts at 7.5 s and rings for 0.9 s; this cuts the mix at 8 s, or
    // 176400 samples.
    mix.resize(std::size_t(16 * beat * Rate), 0.f);

    QByteArray pcm;
    pcm.reserve(int(mix.size() * 2));
    for (float s : mix) {
        // Clamped first, so overlapping notes cannot run past the 16-bit range.
        const auto v = qint16(std::lround(std::clamp(s, -1.f, 1.f) * 30000));
        appendLe(pcm, quint16(v), 2);
    }
    QByteArray out("RIFF");
    // RIFF counts only what follows this field: the 44-byte header less 8, plus the samples.
    appendLe(out, 36 + pcm.size(), 4);
    out.append("WAVEfmt ");
    appendLe(out, 16, 4);
    appendLe(out, 1, 2); // PCM
    appendLe(out, 1, 2); // mono
    appendLe(out, Rate, 4);
    appendLe(out, Rate * 2, 4);
    appendLe(out, 2, 2);
    appendLe(out, 16, 2);
    out.append("data");
    appendLe(out, pcm.size(), 4);
    out.append(pcm);
    return out;
}

} // namespace DemoMusic

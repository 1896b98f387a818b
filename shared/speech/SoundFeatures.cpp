/*
 * Turns 16-bit mono sound into one loudness value and one row of log mel bands per 10 ms frame,
 * and marks which frames hold speech. of() takes its samples to be at SampleRate, so sound at
 * another rate has to go through resampled() first. For each frame it windows the samples, runs
 * transform() on them and sums the power through the filters of melFilters(); a last pass over all
 * frames normalises each band. speech() works from the loudness values alone and leaves the bands
 * untouched.
 */
#include "SoundFeatures.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr int Window = 512; // 32 ms, a power of two for the transform
// 160 samples, so neighbouring windows of 512 overlap by 352.
constexpr int Hop = SoundFeatures::SampleRate * SoundFeatures::FrameMs / 1000;

// Fourier transform in place, without scaling. The size must be a power of two, since each pass
// joins blocks of half its length.
void transform(std::vector<std::complex<float>> &a)
{
    const size_t n = a.size();
    // Puts the values in bit-reversed order first, which the passes below need to leave the result
    // in natural order. With 8 values, 1 (001) trades places with 4 (100); the test i < j keeps a
    // pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2.0f * float(M_PI) / float(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k];
                const std::complex<float> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

float mel(float hz)
{
    return 2595.0f * std::log10(1.0f + hz / 700.0f);
}

// Triangular filters between 100 Hz and 7 kHz, each a list of (bin, weight).
std::vector<std::vector<std::pair<int, float>>> melFilters()
{
    // The input is real, so the upper half of the spectrum mirrors the lower and 257 bins hold it
    // all.
    const int bins = Window / 2 + 1;
    const float low = mel(100.0f), high = mel(7000.0f);
    // Each filter rises from one edge to the next and falls to the one after, so 20 bands need 22
    // edges, evenly spaced in mel.
    std::vector<float> edges(SoundFeatures::Bands + 2);
    for (size_t i = 0; i < edges.size(); ++i) {
        const float m = low + (high - low) * float(i) / float(edges.size() - 1);
        edges[i] = 700.0f * (std::pow(10.0f, m / 2595.0f) - 1.0f);
    }
    std::vector<std::vector<std::pair<int, float>>> filters(SoundFeatures::Bands);
    for (int b = 0; b < SoundFeatures::Bands; ++b) {
        for (int k = 0; k < bins; ++k) {
            // Bins lie 31.25 Hz apart. The first filter runs from 100 to about 292 Hz and so takes
            // bins 4 (125 Hz) to 9 (281.25 Hz).
            const float hz = float(k) * SoundFeatures::SampleRate / Window;
            float w = 0.0f;
            if (hz > edges[b] && hz <= edges[b + 1])
                w = (hz - edges[b]) / (edges[b + 1] - edges[b]);
            else if (hz > edges[b + 1] && hz < edges[b + 2])
                w = (edges[b + 2] - hz) / (edges[b + 2] - edges[b + 1]);
            if (w > 0.0f)
                filters[size_t(b)].push_back({k, w});
        }
    }
    return filters;
}

} // namespace

SoundFeatures SoundFeatures::of(const qint16 *samples, qsizetype count)
{
    SoundFeatures f;
    if (count <= 0)
        return f;
    // Built on the first call and shared by later ones, as the filters depend on constants only.
    static const auto filters = melFilters();
    std::vector<float> hann(Window);
    for (int i = 0; i < Window; ++i)
        hann[size_t(i)] = 0.5f - 0.5f * std::cos(2.0f * float(M_PI) * float(i) / (Window - 1));

    // Rounded up, so a partly filled last frame counts too: 161 samples give 2 frames.
    const qsizetype frames = (count + Hop - 1) / Hop;
    f.m_energy.resize(size_t(frames));
    f.m_bands.resize(size_t(frames) * Bands);
    std::vector<std::complex<float>> buffer(Window);
    for (qsizetype frame = 0; frame < frames; ++frame) {
        // Centred on the frame, so a word's start is found where it is heard.
        const qsizetype first = frame * Hop + Hop / 2 - Window / 2;
        double power = 0.0;
        for (int i = 0; i < Window; ++i) {
            const qsizetype at = first + i;
            // The first window starts at sample -176, and the last ones reach past the end; what
            // lies outside the sound counts as silence.
            const float s = (at >= 0 && at < count) ? samples[at] / 32768.0f : 0.0f;
            // Loudness takes only the frame's own 160 samples, i from 176 to 335, before the Hann
            // window weights them.
            if (i >= Window / 2 - Hop / 2 && i < Window / 2 + Hop / 2)
                power += double(s) * s;
            buffer[size_t(i)] = s * hann[size_t(i)];
        }
        // The small term keeps the logarithm finite: digital silence comes out as -100 dB.
        f.m_energy[size_t(frame)] = float(10.0 * std::log10(power / Hop + 1e-10));
        transform(buffer);
        for (int b = 0; b < Bands; ++b) {
            float sum = 0.0f;
            for (const auto &[bin, weight] : filters[size_t(b)])
                sum += weight * std::norm(buffer[size_t(bin)]);
            f.m_bands[size_t(frame) * Bands + size_t(b)] = std::log(sum + 1e-8f);
        }
    }
    // Mean and spread of each band over the whole sound taken out.
    for (int b = 0; b < Bands; ++b) {
        double mean = 0.0, square = 0.0;
        for (qsizetype i = 0; i < frames; ++i) {
            const float v = f.m_bands[size_t(i) * Bands + size_t(b)];
            mean += v;
            square += double(v) * v;
        }
        mean /= double(frames);
        // The lower limit keeps a band that never changes, or a variance rounded below zero, from
        // dividing by zero or taking the root of a negative number.
        const double spread = std::sqrt(std::max(1e-6, square / double(frames) - mean * mean));
        for (qsizetype i = 0; i < frames; ++i) {
            float &v = f.m_bands[size_t(i) * Bands + size_t(b)];
            v = float((v - mean) / spread);
        }
    }
    return f;
}

// An odd last byte is dropped. Empty input or a rate of zero or less gives an empty result.
std::vector<qint16> SoundFeatures::resampled(const QByteArray &pcm, int rate)
{
    const auto *in = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    std::vector<qint16> out;
    if (n == 0 || rate <= 0)
        return out;
    // Straight lines between samples: speech keeps what the features look at.
    const double step = double(rate) / SampleRate;
    // At 22050 Hz the step is 1.378125, so 22050 samples become 16000.
    out.resize(size_t(double(n) / step));
    for (size_t i = 0; i < out.size(); ++i) {
        const double at = double(i) * step;
        const qsizetype k = qsizetype(at);
        const double t = at - double(k);
        // The last sample has no successor and stands in for it.
        const double a = in[k], b = k + 1 < n ? in[k + 1] : in[k];
        out[i] = qint16(std::lround(a + (b - a) * t));
    }
    return out;
}

std::vector<bool> SoundFeatures::speech() const
{
    const int n = frames();
    std::vector<bool> speaking(size_t(n), false);
    if (n == 0)
        return speaking;
    // The floor is the level of the quieter frames: a recording's room noise,
    // or digital silence.
    std::vector<float> sorted(m_energy);
    std::sort(sorted.begin(), sorted.end());
    // With 1000 frames this is the 101st quietest.
    const float floor = std::max(sorted[size_t(n / 10)], -90.0f);
    // Passes over the loudest hundredth, so a lone click does not set the peak.
    const float peak = sorted[size_t(n - 1 - n / 100)];
    // The higher limit wins: a floor of -60 and a peak of -10 give -48, while a floor of -90 with
    // the same peak gives -50.
    const float threshold = std::max(floor + 12.0f, peak - 40.0f);
    for (int i = 0; i < n; ++i)
        speaking[size_t(i)] = m_energy[size_t(i)] > threshold;
    // Gaps shorter than 120 ms lie inside speech (stops, a breath between
    // syntax); bursts shorter than 40 ms are clicks.
    const auto runs = [&](bool value, int shorterThan) {
        int i = 0;
        while (i < n) {
            if (speaking[size_t(i)] != value) {
                ++i;
                continue;
            }
            int j = i;
            while (j < n && speaking[size_t(j)] == value)
                ++j;
            // Silence at either end of the sound stays silence however short, but a short burst is
            // dropped there too.
            const bool inside = i > 0 && j < n;
            if (j - i < shorterThan && (inside || value))
                std::fill(speaking.begin() + i, speaking.begin() + j, !value);
            i = j;
        }
    };
    // Gaps go first: two bursts of 3 frames with 5 between them join into 11 and survive, whereas
    // dropping bursts first would lose both.
    runs(false, 120 / FrameMs);
    runs(true, 40 / FrameMs);
    return speaking;
}

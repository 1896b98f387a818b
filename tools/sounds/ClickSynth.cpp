#include "ClickSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Peak level of both sounds: about -6 dBFS, well below anything that startles.
constexpr float Peak = 0.5f;

std::vector<float> silence(double seconds)
{
    return std::vector<float>(std::size_t(seconds * ClickSynth::Rate), 0.f);
}

// A sine whose pitch falls from above f to f, fading away with the given time constant.
void addPing(
    std::vector<float> &out, double start, double f, double bend, double decay, double gain)
{
    double phase = 0;
    for (auto i = std::size_t(start * ClickSynth::Rate); i < out.size(); ++i) {
        const double t = double(i) / ClickSynth::Rate - start;
        phase += 2 * Pi * f * (1 + bend * std::exp(-t / 0.01)) / ClickSynth::Rate;
        out[i] += float(gain * std::sin(phase) * std::exp(-t / decay));
    }
}

// Raised-cosine edges: a sound that starts or stops on a non-zero sample clicks.
void fadeEdges(std::vector<float> &s, double in, double out)
{
    const auto nIn = std::min(s.size(), std::size_t(in * ClickSynth::Rate));
    const auto nOut = std::min(s.size(), std::size_t(out * ClickSynth::Rate));
    for (std::size_t i = 0; i < nIn; ++i)
        s[i] *= float(0.5 - 0.5 * std::cos(Pi * double(i) / double(nIn)));
    for (std::size_t i = 0; i < nOut; ++i)
        s[s.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(Pi * double(i) / double(nOut)));
}

void normalise(std::vector<float> &s)
{
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (float &v : s)
            v *= Peak / peak;
}

// Noise from a fixed seed, so every build writes the same file.
class Noise
{
public:
    float next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(m_state) / float(UINT32_MAX) * 2.f - 1.f;
    }

private:
    std::uint32_t m_state = 0x4f72766e;
};

// A state-variable band-pass filter (the trapezoidal form, stable while its
// centre sweeps).
class BandPass
{
public:
    float process(float in, double centre, double q)
    {
        const double g = std::tan(Pi * centre / ClickSynth::Rate);
        const double k = 1 / q;
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - m_ic2;
        const double v1 = a1 * m_ic1 + a2 * v3;
        const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        m_ic1 = 2 * v1 - m_ic1;
        m_ic2 = 2 * v2 - m_ic2;
        return float(v1);
    }

private:
    double m_ic1 = 0;
    double m_ic2 = 0;
};

} // namespace

namespace ClickSynth {

std::vector<float> tick()
{
    std::vector<float> s = silence(0.07);
    addPing(s, 0, 1320, 0.18, 0.014, 1.0);
    addPing(s, 0, 3300, 0.1, 0.005, 0.3);
    fadeEdges(s, 0.0015, 0.02);
    normalise(s);
    return s;
}

std::vector<float> whoosh()
{
    const double length = 0.18;
    const double landing = 0.115; // where the click lands, as the button comes home
    std::vector<float> s = silence(length);

    // Air rushing past: noise through a band that sweeps up, swelling then gone.
    Noise noise;
    BandPass band;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        const double x = std::min(t / landing, 1.0);
        const double centre = 700 * std::pow(5000.0 / 700, x);
        const double swell
            = t < landing ? std::pow(std::sin(Pi * 0.5 * x), 2) : std::exp(-(t - landing) / 0.012);
        s[i] = float(0.9 * swell * band.process(noise.next(), centre, 2.2));
    }
    // A faint rising tone gives the air its brightness.
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        const double x = std::min(t / landing, 1.0);
        phase += 2 * Pi * (600 + 1200 * x * x) / Rate;
        const double env = t < landing ? 0.12 * x : 0.12 * std::exp(-(t - landing) / 0.01);
        s[i] += float(env * std::sin(phase));
    }
    addPing(s, landing, 2600, 0.12, 0.012, 0.8);
    addPing(s, landing, 5200, 0.0, 0.004, 0.25);

    fadeEdges(s, 0.002, 0.03);
    normalise(s);
    return s;
}

} // namespace ClickSynth

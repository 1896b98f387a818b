#include "SynthesisWarp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The coarse pass looks at 80 ms at a time, the fine one at each 10 ms frame
// near the coarse way.
constexpr int Coarse = 8;
constexpr int FineMargin = 2 * Coarse;
// Speech laid over a pause costs as much as quite different sounds.
constexpr float PausePenalty = 4.0f;

// A sound's frames with its speech marks, at some resolution.
struct Frames
{
    int count = 0;
    std::vector<float> bands;
    std::vector<char> speech;
    const float *at(int i) const { return &bands[size_t(i) * SoundFeatures::Bands]; }
};

Frames frames(const SoundFeatures &f, int step)
{
    Frames out;
    const std::vector<bool> speech = f.speech();
    out.count = (f.frames() + step - 1) / step;
    out.bands.assign(size_t(out.count) * SoundFeatures::Bands, 0.0f);
    out.speech.assign(size_t(out.count), 0);
    for (int i = 0; i < f.frames(); ++i) {
        float *to = &out.bands[size_t(i / step) * SoundFeatures::Bands];
        const float *from = f.bands(i);
        for (int b = 0; b < SoundFeatures::Bands; ++b)
            to[b] += from[b];
        if (speech[size_t(i)])
            out.speech[size_t(i / step)] += 1;
    }
    for (int i = 0; i < out.count; ++i) {
        const int n = std::min(step, f.frames() - i * step);
        float *to = &out.bands[size_t(i) * SoundFeatures::Bands];
        for (int b = 0; b < SoundFeatures::Bands; ++b)
            to[b] /= float(n);
        out.speech[size_t(i)] = out.speech[size_t(i)] * 2 >= n ? 1 : 0;
    }
    return out;
}

float distance(const Frames &a, int i, const Frames &b, int j)
{
    const float *x = a.at(i);
    const float *y = b.at(j);
    float sum = 0.0f;
    for (int k = 0; k < SoundFeatures::Bands; ++k) {
        const float d = x[k] - y[k];
        sum += d * d;
    }
    float d = std::sqrt(sum / SoundFeatures::Bands);
    if (a.speech[size_t(i)] != b.speech[size_t(j)])
        d += PausePenalty;
    return d;
}

// Rows are the recording's frames, columns the synthesis's; each row may
// only reach the columns [lo, hi) it is given.
struct Band
{
    std::vector<int> lo, hi;
};

// The cheapest way from the first frames of both to their last, as a map
// from each synthesis frame to the recording frame it lies over.
bool dtw(const Frames &rec, const Frames &syn, const Band &band, std::vector<int> &synToRec,
    std::vector<std::pair<int, int>> *rowSpan, double &cost)
{
    const int rows = rec.count, cols = syn.count;
    std::vector<size_t> offset(size_t(rows) + 1, 0);
    for (int i = 0; i < rows; ++i)
        offset[size_t(i) + 1]
            = offset[size_t(i)] + size_t(std::max(0, band.hi[size_t(i)] - band.lo[size_t(i)]));
    // 0 diagonal, 1 from the row above, 2 from the left.
    std::vector<unsigned char> from(offset.back());
    std::vector<int> steps(offset.back());
    constexpr float Far = std::numeric_limits<float>::infinity();
    std::vector<float> above, here;
    int aboveLo = 0, aboveHi = 0;
    for (int i = 0; i < rows; ++i) {
        const int lo = band.lo[size_t(i)], hi = band.hi[size_t(i)];
        here.assign(size_t(std::max(0, hi - lo)), Far);
        const auto up = [&](int j) {
            return (j >= aboveLo && j < aboveHi) ? above[size_t(j - aboveLo)] : Far;
        };
        for (int j = lo; j < hi; ++j) {
            const float d = distance(rec, i, syn, j);
            const size_t cell = offset[size_t(i)] + size_t(j - lo);
            if (i == 0 && j == 0) {
                here[0] = d;
                from[cell] = 0;
                steps[cell] = 1;
                continue;
            }
            float best = Far;
            unsigned char way = 0;
            int length = 0;
            const auto consider = [&](float value, unsigned char w, int n) {
                if (value < best) {
                    best = value;
                    way = w;
                    length = n;
                }
            };
            if (i > 0 && j > 0 && j - 1 >= aboveLo && j - 1 < aboveHi)
                consider(up(j - 1), 0, steps[offset[size_t(i) - 1] + size_t(j - 1 - aboveLo)]);
            if (i > 0 && j >= aboveLo && j < aboveHi)
                consider(up(j), 1, steps[offset[size_t(i) - 1] + size_t(j - aboveLo)]);
            if (j > lo)
                consider(here[size_t(j - 1 - lo)], 2, steps[cell - 1]);
            if (best == Far)
                continue;
            here[size_t(j - lo)] = best + d;
            from[cell] = way;
            steps[cell] = length + 1;
        }
        above.swap(here);
        aboveLo = lo;
        aboveHi = hi;
    }
    if (cols == 0 || aboveHi != cols || above.empty() || !std::isfinite(above.back()))
        return false;
    cost = double(above.back()) / steps[offset[size_t(rows) - 1] + size_t(cols - 1 - aboveLo)];

    // Back along the way, noting the first recording frame each synthesis
    // frame lies over, and the columns each row touches.
    synToRec.assign(size_t(cols), 0);
    if (rowSpan)
        rowSpan->assign(size_t(rows), {cols, -1});
    int i = rows - 1, j = cols - 1;
    while (true) {
        synToRec[size_t(j)] = i;
        if (rowSpan) {
            auto &[first, last] = (*rowSpan)[size_t(i)];
            first = std::min(first, j);
            last = std::max(last, j);
        }
        if (i == 0 && j == 0)
            break;
        const unsigned char way = from[offset[size_t(i)] + size_t(j - band.lo[size_t(i)])];
        if (way == 0) {
            --i;
            --j;
        } else if (way == 1) {
            --i;
        } else {
            --j;
        }
    }
    return true;
}

} // namespace

SynthesisWarp::Result SynthesisWarp::warp(
    const SoundFeatures &synthesis, const SoundFeatures &recording)
{
    Result result;
    if (synthesis.frames() == 0 || recording.frames() == 0)
        return result;

    // Coarse: a band about the diagonal, wide enough for a reader twice as
    // slow or fast in places.
    const Frames recCoarse = frames(recording, Coarse);
    const Frames synCoarse = frames(synthesis, Coarse);
    Band coarse;
    const double slope = double(synCoarse.count) / recCoarse.count;
    const int width = std::max(40, synCoarse.count / 6);
    for (int i = 0; i < recCoarse.count; ++i) {
        const int centre = int(i * slope);
        coarse.lo.push_back(std::max(0, centre - width));
        coarse.hi.push_back(std::min(synCoarse.count, centre + width + 1));
    }
    coarse.lo.front() = 0;
    coarse.hi.back() = synCoarse.count;
    std::vector<int> coarseMap;
    std::vector<std::pair<int, int>> spans;
    double coarseCost = 0.0;
    if (!dtw(recCoarse, synCoarse, coarse, coarseMap, &spans, coarseCost))
        return result;

    // Fine: each frame near the coarse way.
    const Frames rec = frames(recording, 1);
    const Frames syn = frames(synthesis, 1);
    Band fine;
    for (int i = 0; i < rec.count; ++i) {
        const auto &[first, last] = spans[size_t(i / Coarse)];
        fine.lo.push_back(std::max(0, first * Coarse - FineMargin));
        fine.hi.push_back(std::min(syn.count, (last + 1) * Coarse + FineMargin));
    }
    fine.lo.front() = 0;
    fine.hi.back() = syn.count;
    if (!dtw(rec, syn, fine, result.recordingFrame, nullptr, result.cost))
        result.recordingFrame.clear();
    return result;
}

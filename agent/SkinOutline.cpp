#include "SkinOutline.h"

#include <QRect>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Run = std::pair<int, int>; // [left, right)

// Bit x of mask is set when pixel x of the row is part of the outline.
void rowMask(const quint32 *row, int width, quint32 key, std::vector<quint64> &mask)
{
    std::fill(mask.begin(), mask.end(), 0);
    int x = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi32(int(key));
    for (; x + 16 <= width; x += 16) {
        const __m128i *p = reinterpret_cast<const __m128i *>(row + x);
        const int a = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(p), keys)));
        const int b
            = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(p + 1), keys)));
        const int c
            = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(p + 2), keys)));
        const int d
            = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(p + 3), keys)));
        const quint64 same = quint64(a | (b << 4) | (c << 8) | (d << 12));
        mask[x >> 6] |= (~same & 0xFFFF) << (x & 63);
    }
#endif
    for (; x < width; ++x)
        if (row[x] != key)
            mask[x >> 6] |= quint64(1) << (x & 63);
}

// The runs of one row, read off the edges of its mask.
void rowRuns(const std::vector<quint64> &mask, int width, std::vector<Run> &runs)
{
    runs.clear();
    int start = -1;
    const int words = int(mask.size());
    for (int w = 0; w < words; ++w) {
        quint64 bits = mask[w];
        // Look for the next edge: a set bit while outside a run, a clear bit inside one.
        for (;;) {
            const quint64 edges = start < 0 ? bits : ~bits;
            if (edges == 0)
                break;
            const int bit = __builtin_ctzll(edges);
            const int x = (w << 6) + bit;
            if (x >= width)
                break;
            if (start < 0) {
                start = x;
            } else {
                runs.emplace_back(start, x);
                start = -1;
            }
            // Clear everything below the edge so the next search starts after it.
            const quint64 below = bit == 63 ? ~quint64(0) : (quint64(1) << (bit + 1)) - 1;
            bits = start < 0 ? (bits & ~below) : (bits | below);
        }
    }
    if (start >= 0)
        runs.emplace_back(start, width); // open at the row's end: reaches the right edge
}

// Scans the skin and hands each band's rectangles to add(left, top, width, height).
template<typename Add> void scan(const QImage &skin, Add add)
{
    if (skin.isNull() || skin.width() <= 0 || skin.height() <= 0)
        return;
    // Premultiplied: every fully transparent pixel then has one value, as it looks.
    const QImage image = skin.format() == QImage::Format_RGB32
            || skin.format() == QImage::Format_ARGB32_Premultiplied
        ? skin
        : skin.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const quint32 key = reinterpret_cast<const quint32 *>(image.constScanLine(0))[0];

    std::vector<quint64> mask(size_t((width + 63) / 64));
    std::vector<Run> band;
    std::vector<Run> runs;
    int bandTop = 0;
    const auto flush = [&](int bottom) {
        for (const Run &run : band)
            add(run.first, bandTop, run.second - run.first, bottom - bandTop);
    };
    for (int y = 0; y < height; ++y) {
        rowMask(reinterpret_cast<const quint32 *>(image.constScanLine(y)), width, key, mask);
        rowRuns(mask, width, runs);
        if (runs == band)
            continue; // the band grows by this row
        flush(y);
        band.swap(runs);
        bandTop = y;
    }
    flush(height);
}

} // namespace

QRegion SkinOutline::region(const QImage &skin)
{
    std::vector<QRect> rects;
    scan(skin, [&](int x, int y, int w, int h) { rects.emplace_back(x, y, w, h); });
    QRegion outline;
    if (!rects.empty())
        outline.setRects(rects.data(), int(rects.size()));
    return outline;
}

qsizetype SkinOutline::rectangleCount(const QImage &skin)
{
    qsizetype count = 0;
    scan(skin, [&](int, int, int, int) { ++count; });
    return count;
}

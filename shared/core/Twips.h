/*
 * Converts lengths, sizes and rectangles between twips and pixels. Going from pixels to twips and
 * back is exact, but the other way round loses what rounding drops: 20 twips give 1 pixel, which
 * gives 15.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// Window positions are designed in twips; one device-independent pixel is 15 twips.
namespace Twips {

constexpr int PerPixel = 15;

inline int toPixels(int twips)
{
    // Halves cannot occur with 15 twips to a pixel: 7 gives 0, 8 gives 1 and -8 gives -1.
    return int(std::lround(twips / double(PerPixel)));
}
constexpr int fromPixels(int pixels)
{
    return pixels * PerPixel;
}

inline QRect toPixels(const QRect &twips)
{
    return QRect(toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()),
        toPixels(twips.height()));
}
inline QSize toPixels(const QSize &twips)
{
    return QSize(toPixels(twips.width()), toPixels(twips.height()));
}
constexpr QSize fromPixels(const QSize &pixels)
{
    return QSize(fromPixels(pixels.width()), fromPixels(pixels.height()));
}
constexpr QRect fromPixels(const QRect &pixels)
{
    return QRect(fromPixels(pixels.x()), fromPixels(pixels.y()), fromPixels(pixels.width()),
        fromPixels(pixels.height()));
}

} // namespace Twips

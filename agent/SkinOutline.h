#pragma once

#include <QImage>
#include <QRegion>

// The outline of an agent window: every pixel of the skin whose colour differs
// from the colour of its top-left pixel. The skin is scanned row by row for runs
// of such pixels; rows with the same runs share one band, and the region is set
// from all the rectangles at once rather than united one by one.
class SkinOutline
{
public:
    // Empty when no pixel differs from the top-left one (or the skin is empty).
    static QRegion region(const QImage &skin);
};

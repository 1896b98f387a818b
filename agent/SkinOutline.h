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
    // The most rectangles an outline may have. A window system takes the outline
    // in one request, and X refuses one of more than about two million
    // rectangles by closing the connection, which ends the program.
    static constexpr qsizetype MaxRectangles = 1000000;

    // Empty when no pixel differs from the top-left one (or the skin is empty).
    static QRegion region(const QImage &skin);

    // How many rectangles region() would give, without building them.
    static qsizetype rectangleCount(const QImage &skin);
};

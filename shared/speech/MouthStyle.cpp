/*
 * Turns the eight settings into a style, starting from the defaults and replacing only what a
 * nonzero setting names. Numbers are clamped to their range first, so a largest opening of 5
 * counts as 10 and becomes 0.1.
 */
#include "MouthStyle.h"

#include <QtGlobal>

MouthStyle MouthStyle::fromSettings(const Settings &s)
{
    MouthStyle style;
    if (s[0] != 0)
        style.lips = colourFrom15Bit(s[0]);
    if (s[1] != 0)
        style.lineWidth = qBound(1, int(s[1]), 24);
    if (s[2] != 0)
        style.largestOpening = qBound(10, int(s[2]), 100) / 100.0f;
    if (s[3] != 0)
        style.width = qBound(20, int(s[3]), 100) / 100.0f;
    if (s[4] != 0)
        style.inside = colourFrom15Bit(s[4]);
    // Negative hides the teeth, so a colour with the top bit set cannot be used here, as it can
    // for the lips.
    if (s[5] < 0)
        style.teeth = QColor();
    else if (s[5] > 0)
        style.teeth = colourFrom15Bit(s[5]);
    if (s[6] < 0)
        style.tongue = QColor();
    else if (s[6] > 0)
        style.tongue = colourFrom15Bit(s[6]);
    if (s[7] != 0)
        style.smile = qBound(-100, int(s[7]), 100) / 100.0f;
    return style;
}

QColor MouthStyle::colourFrom15Bit(qint16 value)
{
    const auto v = quint16(value) & 0x7fff;
    // 0..31 spread over 0..255, so 31 is full strength.
    const auto channel = [](unsigned five) { return int((five * 255 + 15) / 31); };
    // A channel of 16 becomes (16 * 255 + 15) / 31 = 132.
    return QColor(channel(v & 31), channel((v >> 5) & 31), channel((v >> 10) & 31));
}

qreal MouthStyle::lineWidthFor(qreal height) const
{
    if (lineWidth > 0)
        return lineWidth;
    // A height of 65 gives 5 pixels; 13 is raised to 1.5 and 130 held at 8.
    return qBound<qreal>(1.5, height / 13.0, 8.0);
}

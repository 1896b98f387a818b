#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are stored as numbers with red in the lowest byte, then green, then blue.
namespace ColourNumber {

inline QColor toColour(qint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

inline qint32 fromColour(const QColor &c)
{
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace ColourNumber

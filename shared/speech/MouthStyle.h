#pragma once

#include <QColor>

#include <array>

// How an agent's mouth looks, decoded from the eight mouth display settings
// that its agent file carries (see SpeechControl for what each one means).
// Every setting left at 0 keeps the friendly default cartoon mouth.
class MouthStyle
{
public:
    using Settings = std::array<qint16, 8>;

    MouthStyle() = default;
    static MouthStyle fromSettings(const Settings &settings);

    // A 15-bit colour: red in the lowest five bits, then green, then blue.
    static QColor colourFrom15Bit(qint16 value);

    QColor lips {QColor(0x8a, 0x2c, 0x3c)};
    int lineWidth = 0; // pixels; 0 follows the mouth's height
    float largestOpening = 0.8f; // of the rectangle's height
    float width = 0.84f; // of the rectangle's width
    QColor inside {QColor(0x5a, 0x14, 0x1e)};
    QColor teeth {QColor(0xfb, 0xf8, 0xf0)}; // invalid: no teeth drawn
    QColor tongue {QColor(0xe8, 0x6f, 0x7d)}; // invalid: no tongue drawn
    float smile = 0.4f; // -1 frown .. 1 broad smile

    // The line width to draw with in a rectangle of the given height.
    qreal lineWidthFor(qreal height) const;
};

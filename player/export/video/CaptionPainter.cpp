/*
 * Sets a caption's words on a dark rounded box and lays the box near the bottom of its place.
 * paint() makes the box through boxFor() only when the text differs from the last one, and
 * otherwise draws the kept picture again.
 */
#include "CaptionPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A long sentence is set smaller rather than covering the page.
constexpr int MostLines = 3;

QFont captionFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

// The type is a 24th of the frame's height but at least 12 pixels: 720 gives 30, and 240 gives 12
// rather than 10.
CaptionPainter::CaptionPainter(const QRect &place, int frameHeight)
    : m_place(place)
    , m_typeSize(std::max(12, frameHeight / 24))
{ }

QImage CaptionPainter::boxFor(const QString &text) const
{
    const int width = m_place.width() * 9 / 10;
    QFont font = captionFont(m_typeSize);
    QRect words;
    // From 30 the sizes tried are 30, 28, 26, 24, 22 and 20. If even the last needs more than
    // MostLines, it is used all the same and the box grows higher.
    for (int pixels = m_typeSize; pixels >= m_typeSize * 2 / 3; pixels -= 2) {
        font = captionFont(pixels);
        const QFontMetrics metrics(font);
        words = metrics.boundingRect(
            QRect(0, 0, width, 100000), Qt::AlignHCenter | Qt::TextWordWrap, text);
        if (words.height() <= metrics.lineSpacing() * MostLines)
            break;
    }
    const int pad = font.pixelSize() / 3;
    // The padding added here is what drawText() below takes off again, two pads at each side and
    // one above and below, so the words wrap in the width measured for them.
    QImage box(
        words.width() + 4 * pad, words.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath back;
    back.addRoundedRect(QRectF(box.rect()), pad, pad);
    painter.fillPath(back, QColor(0, 0, 0, 190));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box.rect().adjusted(2 * pad, pad, -2 * pad, -pad),
        Qt::AlignHCenter | Qt::TextWordWrap, text);
    return box;
}

void CaptionPainter::paint(QPainter &painter, const QString &text)
{
    if (text.isEmpty())
        return;
    if (text != m_text) {
        m_text = text;
        m_box = boxFor(text);
    }
    const int margin = m_typeSize / 2;
    // A box too high for the place starts at its top edge and runs over the bottom.
    const QPoint at(m_place.center().x() - m_box.width() / 2,
        std::max(m_place.top(), m_place.bottom() - margin - m_box.height()));
    painter.drawImage(at, m_box);
}

#include "ColourLabel.h"

#include <QPainter>

ColourLabel::ColourLabel(QWidget *parent)
    : KeyboardButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setColour(m_colour);
}

void ColourLabel::setColour(const QColor &colour)
{
    m_colour = colour;
    // Screen readers cannot see the swatch; they read its value instead.
    setAccessibleDescription(QStringLiteral("red %1, green %2, blue %3")
                                 .arg(colour.red())
                                 .arg(colour.green())
                                 .arg(colour.blue()));
    update();
}

QSize ColourLabel::sizeHint() const
{
    return QSize(48, 21);
}

void ColourLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_colour);
    p.setPen(QColor(220, 228, 240));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus() || isDown()) {
        // Drawn in both black and white so it shows on any colour.
        const QRect r = rect().adjusted(2, 2, -3, -3);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(r);
    }
}

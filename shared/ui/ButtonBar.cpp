/*
 * Paints the band with a vertical gradient between a light top line and a dark bottom line, and
 * lets mouse events through to what lies beneath.
 */
#include "ButtonBar.h"

#include <QLinearGradient>
#include <QPainter>

ButtonBar::ButtonBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ButtonBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(74, 96, 138));
    // The quick change between 0.48 and 0.52 makes the glossy edge.
    g.setColorAt(0.48, QColor(38, 56, 94));
    g.setColorAt(0.52, QColor(28, 44, 78));
    g.setColorAt(1.0, QColor(18, 30, 56));
    p.fillRect(rect(), g);
    p.setPen(QColor(150, 175, 220, 180));
    p.drawLine(0, 0, width(), 0);
    p.setPen(QColor(0, 0, 0, 160));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

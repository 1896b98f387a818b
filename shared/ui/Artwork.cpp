#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPainterPath glyphPath(Artwork::Glyph glyph)
{
    using G = Artwork::Glyph;
    QPainterPath p;
    switch (glyph) {
    case G::Back:
        p.moveTo(15, 4);
        p.lineTo(5, 12);
        p.lineTo(15, 20);
        p.closeSubpath();
        p.addRect(15, 10, 5, 4);
        break;
    case G::Next:
        p.moveTo(9, 4);
        p.lineTo(19, 12);
        p.lineTo(9, 20);
        p.closeSubpath();
        p.addRect(4, 10, 5, 4);
        break;
    case G::Talk: {
        p.addRoundedRect(QRectF(3, 4, 18, 12), 5, 5);
        QPainterPath tail;
        tail.moveTo(7, 14);
        tail.lineTo(6, 21);
        tail.lineTo(13, 15);
        tail.closeSubpath();
        p = p.united(tail);
        QPainterPath dots;
        for (int i = 0; i < 3; ++i)
            dots.addEllipse(QPointF(8 + i * 4, 10), 1.4, 1.4);
        p = p.subtracted(dots);
        break;
    }
    case G::Pause:
        p.addRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
        p.addRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
        break;
    case G::Resume:
        p.moveTo(7, 4);
        p.lineTo(19, 12);
        p.lineTo(7, 20);
        p.closeSubpath();
        break;
    case G::Exit: {
        QPainterPath ring;
        ring.addEllipse(QPointF(12, 13), 8, 8);
        QPainterPath inner;
        inner.addEllipse(QPointF(12, 13), 5.5, 5.5);
        ring = ring.subtracted(inner);
        QPainterPath gap;
        gap.addRect(9, 2, 6, 10);
        ring = ring.subtracted(gap);
        p = ring;
        p.addRoundedRect(QRectF(10.8, 3, 2.4, 10), 1, 1);
        break;
    }
    case G::Minimize:
        p.addRoundedRect(QRectF(5, 16, 14, 3), 1, 1);
        break;
    case G::Stop:
        p.addRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        break;
    case G::NewProject:
    case G::EditProject:
    case G::RunProject:
    case G::Browse:
    case G::Preview:
    case G::Remove:
    case G::MoveUp:
    case G::MoveDown:
    case G::Finish:
        // Drawn in full by the artwork of the authoring tool.
        p.addEllipse(QPointF(12, 12), 7, 7);
        break;
    case G::Help: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(18);
        p.addText(6.5, 19, f, QStringLiteral("?"));
        break;
    }
    }
    return p;
}

QPixmap drawGlyph(Artwork::Glyph glyph, const QColor &colour, int size)
{
    const qreal scale = size / 24.0;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QPainterPath path = glyphPath(glyph);
    painter.fillPath(path.translated(0.8, 1.0), QColor(0, 0, 0, 110)); // soft drop shadow
    painter.fillPath(path, colour);
    return pm;
}

} // namespace

namespace Artwork {

QIcon icon(Glyph glyph)
{
    QIcon icon;
    for (int size : {24, 48}) {
        icon.addPixmap(drawGlyph(glyph, QColor(245, 247, 250), size), QIcon::Normal);
        icon.addPixmap(drawGlyph(glyph, QColor(255, 214, 102), size), QIcon::Active);
        icon.addPixmap(drawGlyph(glyph, QColor(150, 150, 150), size), QIcon::Disabled);
    }
    return icon;
}

QCursor pointer()
{
    // A small pointing arrow with a warm outline; its tip is the hot spot.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(2, 1);
    arrow.lineTo(2, 18);
    arrow.lineTo(6.5, 14);
    arrow.lineTo(10, 21);
    arrow.lineTo(13, 19.5);
    arrow.lineTo(9.5, 13);
    arrow.lineTo(15.5, 13);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(120, 60, 0), 1.4));
    p.setBrush(QColor(255, 196, 64));
    p.drawPath(arrow);
    return QCursor(pm, 2, 1);
}

} // namespace Artwork

namespace Artwork {

QImage backdrop(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, QColor(44, 88, 150));
    g.setColorAt(1.0, QColor(18, 40, 84));
    p.fillRect(image.rect(), g);
    return image;
}

} // namespace Artwork

#include "MouthPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A cubic curve whose middle lies `sag` below the straight line between its ends
// (both ends at the same height); `spread` places the control points sideways,
// so a large spread gives a rounder, fuller curve.
void curveTo(QPainterPath &path, QPointF to, qreal cx, qreal sag, qreal spread)
{
    const QPointF from = path.currentPosition();
    const qreal dir = to.x() > from.x() ? 1.0 : -1.0;
    // The middle of a cubic with both controls at height yc lies at (y0 + 3 yc) / 4.
    const qreal yc = from.y() + sag * 4.0 / 3.0;
    path.cubicTo(QPointF(cx - dir * spread, yc), QPointF(cx + dir * spread, yc), to);
}

} // namespace

void MouthPainter::paint(
    QPainter &painter, const QRectF &rect, const MouthShape &shape, const MouthStyle &style)
{
    if (rect.width() < 4 || rect.height() < 4)
        return;

    const qreal lw
        = std::min(style.lineWidthFor(rect.height()), std::min(rect.width(), rect.height()) / 6);
    // The path keeps half a line inside the rectangle, so the stroke does too.
    const QRectF area = rect.adjusted(lw, lw, -lw, -lw);
    const qreal cx = area.center().x();
    const qreal h = area.height();

    // Rounded sounds pull the corners in and flatten the smile.
    const qreal roundness = std::clamp((1.0 - shape.width) / 0.5, 0.0, 1.0);
    const qreal halfWidth = std::max<qreal>(
        0, std::min(area.width() / 2 * style.width * shape.width, area.width() / 2 - lw / 2));
    const qreal lift = style.smile * h * 0.2 * (1.0 - roundness * 0.8);

    // The jaw drops: most of the opening goes below the line where the lips meet.
    // That line sits so that the largest opening just fills the rectangle.
    const qreal largest = style.largestOpening * h;
    const qreal opening = std::clamp<qreal>(shape.open, 0, 1) * largest;
    const qreal up = opening * 0.22;
    const qreal down = opening * 0.78;
    const qreal lipLine = area.top() + largest * 0.22 + (h - largest) / 2
        + std::max<qreal>(0, lift - largest * 0.22 - (h - largest) / 2);

    const QPointF left(cx - halfWidth, lipLine - lift);
    const QPointF right(cx + halfWidth, lipLine - lift);
    const qreal restSag = lift; // the middle of a smiling line sits lower than its ends
    const qreal spread = halfWidth * (0.5 + 0.4 * roundness);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen lipPen(style.lips, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    if (opening < std::max<qreal>(1.0, lw * 0.5)) {
        QPainterPath line(left);
        curveTo(line, right, cx, restSag, spread);
        painter.strokePath(line, lipPen);
    } else {
        QPainterPath upper(left);
        curveTo(upper, right, cx, restSag - up, spread);
        QPainterPath mouth = upper;
        curveTo(mouth, left, cx, restSag + down, spread * 1.1);
        mouth.closeSubpath();

        painter.fillPath(mouth, style.inside);
        painter.save();
        painter.setClipPath(mouth, Qt::IntersectClip);

        if (style.tongue.isValid()) {
            // Measured from the inner edge of the lower lip, which covers half a line.
            const qreal bottom = lipLine + down - lw / 2;
            const qreal rise
                = (opening - lw) * (0.3 + 0.4 * std::clamp<qreal>(shape.tongue, 0, 1)) + lw * 0.3;
            const QRectF tongue(
                cx - halfWidth * 0.72, bottom - rise, halfWidth * 1.44, rise * 2 + lw);
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.tongue);
            painter.drawEllipse(tongue);
            // A soft groove down the middle makes it read as a tongue, not a blob.
            const QPen groove(style.tongue.darker(125), std::max<qreal>(1, lw * 0.35),
                Qt::SolidLine, Qt::RoundCap);
            painter.setPen(groove);
            painter.drawLine(QPointF(cx, bottom - rise * 0.7), QPointF(cx, bottom - rise * 0.2));
        }

        if (style.teeth.isValid() && shape.teeth > 0.02f) {
            const qreal toothHeight
                = std::min(opening * 0.4, h * 0.2) * std::clamp<qreal>(shape.teeth, 0, 1) + lw / 2;
            QPainterPath band = upper.translated(0, toothHeight);
            band.lineTo(rect.right() + lw, rect.top() - lw);
            band.lineTo(rect.left() - lw, rect.top() - lw);
            band.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.teeth);
            painter.drawPath(band);
            // Faint gaps split the band into front teeth.
            painter.setClipPath(band, Qt::IntersectClip);
            painter.setPen(QPen(style.teeth.darker(118), std::max<qreal>(1, lw * 0.3)));
            for (qreal dx : {-halfWidth * 0.34, 0.0, halfWidth * 0.34})
                painter.drawLine(QPointF(cx + dx, rect.top()), QPointF(cx + dx, rect.bottom()));
        }
        painter.restore();
        painter.strokePath(mouth, lipPen);
    }

    // Little curls at the corners: the cartoon's smile dimples.
    if (lift > lw * 0.5) {
        const qreal tick = std::min(lw * 1.1, halfWidth * 0.2);
        const QPen dimple(style.lips, std::max<qreal>(1, lw * 0.6), Qt::SolidLine, Qt::RoundCap);
        for (const auto &[corner, dir] : {std::pair {left, -1.0}, std::pair {right, 1.0}}) {
            QPainterPath curl(corner);
            curl.quadTo(
                corner + QPointF(dir * tick * 0.6, 0), corner + QPointF(dir * tick * 0.7, -tick));
            painter.strokePath(curl, dimple);
        }
    }
    painter.restore();
}

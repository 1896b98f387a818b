/*
 * Paints a push button from an icon, an optional caption and an optional plate. The event handler
 * keeps a hover flag and asks for a repaint when it changes; the paint handler then works from
 * that flag, the button's pressed, focus and enabled state and the current size, so no layout is
 * stored. It paints from back to front: plate, glow, face, caption. Pressing moves face and
 * caption one pixel right and down, while plate and glow stay in place.
 */
#include "PictureButton.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The bar's glossy navy as a small plate that stands off the picture under it;
// the hovered plate takes the amber rim of the program's highlights.
void paintPlate(QPainter &p, const QRectF &r, bool hovered, bool down)
{
    const qreal radius = 6;
    QPainterPath plate;
    plate.addRoundedRect(r, radius, radius);
    if (!down) {
        // The two copies overlap, so the shadow is darkest right under the plate and fades at the
        // second pixel. A pressed plate has none and so looks pushed in.
        for (int i = 2; i >= 1; --i) {
            QPainterPath shadow;
            shadow.addRoundedRect(r.translated(0, i), radius, radius);
            p.fillPath(shadow, QColor(0, 0, 0, 34));
        }
    }

    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0.0, QColor(74, 96, 138));
    // Two stops this close together make a nearly hard edge across the middle, which reads as a
    // shine.
    g.setColorAt(0.48, QColor(38, 56, 94));
    g.setColorAt(0.52, QColor(28, 44, 78));
    g.setColorAt(1.0, QColor(18, 30, 56));
    p.fillPath(plate, g);

    // Gloss on the upper half, strongest at the top edge.
    QPainterPath upper;
    upper.addRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.5));
    QLinearGradient gloss(0, r.top(), 0, r.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 46));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 8));
    p.fillPath(plate.intersected(upper), gloss);

    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Inset by the corner radius at both ends, so the bright line stays clear of the rounded
    // corners.
    p.drawLine(
        QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));

    p.setPen(hovered ? QPen(QColor(255, 214, 102, 220), 1.4) : QPen(QColor(150, 175, 220, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plate);
}

} // namespace

PictureButton::PictureButton(QWidget *parent)
    : KeyboardButton(parent)
{
    // Without this attribute Qt sends no HoverEnter or HoverLeave, and event() would never set
    // m_hovered.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

PictureButton::PictureButton(
    QWidget *parent, Artwork::Glyph glyph, const QString &toolTip, const QString &caption)
    : PictureButton(parent)
{
    setFace(Artwork::icon(glyph));
    // Sends a ToolTipChange, through which event() also sets the accessible name.
    setToolTip(toolTip);
    setText(caption);
    // Replaces the pointing hand set by the constructor this one delegates to.
    setCursor(Artwork::pointer());
}

QSize PictureButton::sizeHint() const
{
    return QSize(80, 33);
}

bool PictureButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ToolTipChange:
        // Screen readers announce the button by what its tool tip says.
        setAccessibleName(toolTip());
        break;
    case QEvent::HoverEnter:
        m_hovered = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_hovered = false;
        update();
        break;
    default:
        break;
    }
    // The base class gets each event as well, so its own handling still takes place.
    return KeyboardButton::event(e);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A plate leaves room below itself for its shadow.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, m_plate ? -2 : -1);
    const bool down = isDown();

    if (m_plate)
        paintPlate(p, r, m_hovered && isEnabled(), down);

    if (m_hovered || down || hasFocus()) {
        QPainterPath glow;
        glow.addRoundedRect(r, 6, 6);
        p.fillPath(glow, down ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 46));
        if (hasFocus()) {
            p.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::DotLine));
            p.drawPath(glow);
        }
    }

    const int shift = down ? 1 : 0;
    // Leaves 4 pixels above and below, up to a side of 24: a height of 33 gives 24, a height of 28
    // gives 20.
    const QSize iconSize(qMin(height() - 8, 24), qMin(height() - 8, 24));
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled
        : m_hovered                       ? QIcon::Active
                                          : QIcon::Normal;
    if (text().isEmpty()) {
        const QRect iconRect(QPoint((width() - iconSize.width()) / 2 + shift,
                                 (height() - iconSize.height()) / 2 + shift),
            iconSize);
        m_face.paint(&p, iconRect, Qt::AlignCenter, mode);
        return;
    }

    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    int textWidth = p.fontMetrics().horizontalAdvance(text());
    // A label longer than its button first gives up the spare room, then is drawn
    // a little smaller rather than cut off.
    const bool tight = iconSize.width() + 5 + textWidth > width() - 8;
    const int gap = tight ? 2 : 5;
    // Half-point steps down to three quarters of the size: 10 points may shrink to 7.5. A font
    // sized in pixels reports -1 here, so the loop ends at once and its size stays.
    const qreal smallest = f.pointSizeF() * 0.75;
    while (iconSize.width() + gap + textWidth > width() - 2 && f.pointSizeF() - 0.5 >= smallest) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        p.setFont(f);
        textWidth = p.fontMetrics().horizontalAdvance(text());
    }
    const int total = iconSize.width() + gap + textWidth;
    // At the default width of 80 with a 24 pixel face, a caption 48 wide is tight (77 > 72): the
    // gap becomes 2, the total 74, and x is 3 without any shrinking.
    int x = qMax(tight ? 1 : 4, (width() - total) / 2) + shift;
    const int y = (height() - iconSize.height()) / 2 + shift;
    m_face.paint(&p, QRect(QPoint(x, y), iconSize), Qt::AlignCenter, mode);
    x += iconSize.width() + gap;
    p.setPen(isEnabled() ? QColor(255, 255, 255) : QColor(200, 200, 200));
    p.drawText(QRect(x, shift, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

#include "PictureButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

PictureButton::PictureButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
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
    return QAbstractButton::event(e);
}

void PictureButton::keyPressEvent(QKeyEvent *e)
{
    // Keyboard users press the focused button with Enter as well as Space.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && e->modifiers() == Qt::NoModifier && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool down = isDown();

    if (m_plate) {
        QPainterPath plate;
        plate.addRoundedRect(r, 6, 6);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0.0, QColor(74, 96, 138));
        g.setColorAt(0.48, QColor(38, 56, 94));
        g.setColorAt(0.52, QColor(28, 44, 78));
        g.setColorAt(1.0, QColor(18, 30, 56));
        p.fillPath(plate, g);
        p.setPen(QPen(QColor(150, 175, 220, 160), 1));
        p.drawPath(plate);
    }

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
    const int textWidth = p.fontMetrics().horizontalAdvance(text());
    const int gap = 5;
    const int total = iconSize.width() + gap + textWidth;
    int x = qMax(4, (width() - total) / 2) + shift;
    const int y = (height() - iconSize.height()) / 2 + shift;
    m_face.paint(&p, QRect(QPoint(x, y), iconSize), Qt::AlignCenter, mode);
    x += iconSize.width() + gap;
    p.setPen(isEnabled() ? QColor(255, 255, 255) : QColor(200, 200, 200));
    p.drawText(QRect(x, shift, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

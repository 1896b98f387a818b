/*
 * Shows a masked overlay around a control while the focus is in it. The control's own events and
 * the application's focus changes both lead to follow, which works out afresh whether and where
 * the ring shows. The ring is the control's sibling, since a child would be clipped to the
 * control's area.
 */
#include "FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {
constexpr int Width = 2;
constexpr int Gap = 1;
} // namespace

FocusRing *FocusRing::around(QWidget *target)
{
    // The control's property remembers its ring, so a second call returns the same one.
    if (auto *ring = target->property("focusRing").value<FocusRing *>())
        return ring;
    auto *ring = new FocusRing(target);
    target->setProperty("focusRing", QVariant::fromValue(ring));
    return ring;
}

FocusRing::FocusRing(QWidget *target)
    : QWidget(target->parentWidget())
    , m_target(target)
{
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::follow);
    // The parent owns the ring, so the control's end must be tied to it separately.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
}

bool FocusRing::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        follow();
        break;
    default:
        break;
    }
    // The events are only watched; the control still gets them.
    return false;
}

void FocusRing::follow()
{
    const QWidget *focus = QApplication::focusWidget();
    const bool focused = m_target && m_target->isVisible() && focus
        && (focus == m_target || m_target->isAncestorOf(focus));
    if (!focused) {
        hide();
        return;
    }
    // The ring reaches 3 pixels out: 2 of line and 1 of gap.
    const int out = Width + Gap;
    const QRect ring = m_target->geometry().adjusted(-out, -out, out, out);
    setGeometry(ring);
    // Only the ring itself covers anything: the control stays as it is drawn.
    setMask(QRegion(rect()) - QRegion(rect().adjusted(Width, Width, -Width, -Width)));
    show();
    raise();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The amber of the programs' highlights, on a dark edge so it reads on light and dark.
    p.setPen(QPen(QColor(18, 30, 56), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(255, 196, 64), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
}

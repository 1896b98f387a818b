/*
 * Watches its target through an event filter and works out again, on each pointer, focus, move or
 * hide event, whether to show and where. The state is read from the target each time, so no flag
 * has to be kept in step.
 */
#include "HoverCaption.h"

#include <QEvent>

HoverCaption::HoverCaption(const QString &text, QWidget *target)
    : QLabel(text, target->parentWidget())
    , m_target(target)
{
    // Clicks pass through, and showing the caption under the pointer does not end the hover that
    // called it up.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgb(28,44,78); border: 1px solid rgb(255,214,102);"
        " border-radius: 4px; padding: 1px 6px; font-weight: bold; }"));
    hide();
    target->installEventFilter(this);
}

bool HoverCaption::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Hide:
            follow();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void HoverCaption::follow()
{
    const bool wanted = m_target->isVisible() && (m_target->underMouse() || m_target->hasFocus());
    if (!wanted) {
        hide();
        return;
    }
    adjustSize();
    const QRect t = m_target->geometry();
    // Below the control, kept inside the window.
    int x = t.center().x() - width() / 2;
    // In a window 800 wide, a caption of 120 centred at 780 would start at 720 and is moved back
    // to 680. One wider than the window starts at 0.
    x = qBound(0, x, qMax(0, parentWidget()->width() - width()));
    move(x, t.bottom() + 6);
    show();
    raise();
}

/*
 * Finds where the focus stands in a list of controls and moves it on or back, passing over those
 * that cannot take it.
 */
#include "TabChain.h"

#include <QWidget>

namespace TabChain {

qsizetype indexOf(const QList<QWidget *> &order, const QWidget *focus)
{
    if (!focus)
        return -1;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order.at(i) == focus || order.at(i)->isAncestorOf(focus))
            return i;
    }
    return -1;
}

bool moveFocus(const QList<QWidget *> &order, const QWidget *focus, bool next)
{
    const qsizetype size = order.size();
    qsizetype at = indexOf(order, focus);
    // Starts just off one end: in a chain of 3, going back starts at 3 and tries 2 first.
    if (at < 0)
        at = next ? -1 : size;
    for (qsizetype step = 1; step <= size; ++step) {
        // A C++ remainder keeps the sign, so size is added before the second one: back from 0 in a
        // chain of 3 gives (-1 + 3) % 3 = 2.
        QWidget *candidate = order.at(((next ? at + step : at - step) % size + size) % size);
        // A control with a focus proxy passes the focus on, so the proxy's policy decides.
        const QWidget *taker = candidate->focusProxy() ? candidate->focusProxy() : candidate;
        if (candidate->isVisible() && candidate->isEnabled()
            && (taker->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace TabChain

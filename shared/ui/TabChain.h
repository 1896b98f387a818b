#pragma once

#include <QList>

class QWidget;

// Tab and Shift+Tab through a window's controls in the order they stand on the
// screen, which need not be the order they were made in: a page view's engine
// makes the widget that takes its focus only once the window shows.
namespace TabChain {

// The place in order of the control that is focus or holds it; -1 for none.
qsizetype indexOf(const QList<QWidget *> &order, const QWidget *focus);

// Gives the keyboard focus to the control after focus in order (before it when
// next is false) that is shown, enabled and taken by Tab, round the end; from
// outside the chain, to the first (last) such control. False, with the focus
// left where it is, when no control of the chain takes it.
bool moveFocus(const QList<QWidget *> &order, const QWidget *focus, bool next);

} // namespace TabChain

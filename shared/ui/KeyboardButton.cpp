/*
 * Clicks an enabled button on an unmodified Return or Enter; QAbstractButton handles other
 * presses.
 */
#include "KeyboardButton.h"

#include <QKeyEvent>

void KeyboardButton::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && e->modifiers() == Qt::NoModifier && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

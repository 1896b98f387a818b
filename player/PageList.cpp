#include "PageList.h"

PageList::PageList(QWidget *parent)
    : QListWidget(parent)
{ }

void PageList::focusInEvent(QFocusEvent *event)
{
    if (currentRow() >= 0) {
        QListWidget::focusInEvent(event);
        return;
    }
    // What the item view adds on focus is that first row; the focus frame is ours.
    QWidget::focusInEvent(event);
    viewport()->update();
}

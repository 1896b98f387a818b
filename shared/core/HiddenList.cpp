#include "HiddenList.h"

void HiddenList::setItems(const QStringList &items)
{
    m_items = items;
    setCurrentRow(m_current); // a row that is still there stays current
}

#pragma once

#include <QStringList>

// A list box that is never shown: rows of text and a current row kept beside a
// visible list. Not a widget, so assistive technology never meets it.
class HiddenList
{
public:
    void addItem(const QString &text) { m_items.append(text); }
    // Keeps the current row when it is still there.
    void setItems(const QStringList &items);
    void clear() { setItems({}); }

    int count() const { return int(m_items.size()); }
    const QStringList &items() const { return m_items; }
    // "" for a row that is not there.
    QString text(int row) const { return m_items.value(row); }

    // -1 when no row is current; a row that is not there makes none current.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row) { m_current = row >= 0 && row < count() ? row : -1; }
    QString currentText() const { return text(m_current); }

private:
    QStringList m_items;
    int m_current = -1;
};

/*
 * Lists voices and finds them from the keyboard. addVoice() stores number and name as item data
 * beside the visible text, and the lookups and the search read that data, so the row's wording can
 * change without upsetting them. keyboardSearch() joins keys typed in quick succession into one
 * prefix and selects the next row that matches, wrapping past the end.
 */
#include "VoiceList.h"

#include <QApplication>

namespace {
constexpr int NameRole = Qt::UserRole + 1;
constexpr int NumberRole = Qt::UserRole;
} // namespace

VoiceList::VoiceList(QWidget *parent)
    : QListWidget(parent)
{ }

void VoiceList::addVoice(int number, const QString &name, const QString &language)
{
    auto *item = new QListWidgetItem(QStringLiteral("%1 — %2").arg(number).arg(name), this);
    item->setData(NumberRole, number);
    item->setData(NameRole, name);
    if (!language.isEmpty())
        item->setToolTip(tr("Language: %1").arg(language));
}

int VoiceList::voiceNumber(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(NumberRole).toInt() : 0;
}

int VoiceList::rowOfNumber(const QString &number) const
{
    for (int row = 0; row < count(); ++row) {
        // Compared as text, so "041" does not find voice 41.
        if (QString::number(voiceNumber(row)) == number)
            return row;
    }
    return -1;
}

bool VoiceList::rowMatches(int row, const QString &typed) const
{
    const QListWidgetItem *it = item(row);
    // The row must exist, as the item is used unchecked; keyboardSearch() ensures it by taking
    // rows modulo count().
    return it->data(NameRole).toString().startsWith(typed, Qt::CaseInsensitive)
        || QString::number(voiceNumber(row)).startsWith(typed);
}

void VoiceList::keyboardSearch(const QString &search)
{
    // As Qt's own search, but on the name and the number rather than on the
    // row's text, which starts with the number.
    if (search.isEmpty() || count() == 0)
        return;
    const bool fresh
        = !m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval();
    m_sinceTyped.start();
    m_typed = fresh ? search : m_typed + search;
    // The same letter again and again steps through the voices that start with it.
    const bool sameLetter = m_typed.size() > 1 && m_typed.count(m_typed.front()) == m_typed.size();
    const QString wanted = sameLetter ? QString(m_typed.front()) : m_typed;
    const int current = currentRow();
    // A fresh key looks below the current row, so it moves on; a longer prefix looks from the
    // current row, which may still match.
    const int first = current < 0 ? 0 : (fresh || sameLetter ? current + 1 : current);
    for (int i = 0; i < count(); ++i) {
        const int row = (first + i) % count();
        if (rowMatches(row, wanted)) {
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(row));
            return;
        }
    }
}

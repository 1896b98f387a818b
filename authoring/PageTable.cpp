/*
 * Keeps the pages of a project as four parallel lists in which one index means one page. Rows come
 * in through insert(), which append() and add() also use, and the calls that change a row check it
 * with holds() first. Inserting, removing and swapping touch all four lists together; a change
 * that missed one would give pages another page's file or narration.
 */
#include "PageTable.h"

#include "BrowseFilters.h"
#include "FileFilter.h"
#include "FileSystem.h"
#include "PageTitle.h"

namespace {

// Missing entries are filled with empty ones, and entries past size are cut off.
template<typename Column> Column evenedOut(Column column, qsizetype size)
{
    column.resize(size);
    return column;
}

} // namespace

// The longest of the three text columns sets the length; narrations do not count. With 3 titles
// and 2 paths the third row gets an empty path, while a fourth narration would be dropped.
PageTable::PageTable(const QStringList &titles, const QStringList &paths,
    const QStringList &fileNames, const QList<NarrationSource> &narrations)
{
    const qsizetype size = qMax(titles.size(), qMax(paths.size(), fileNames.size()));
    m_titles = evenedOut(titles, size);
    m_paths = evenedOut(paths, size);
    m_fileNames = evenedOut(fileNames, size);
    m_narrations = evenedOut(narrations, size);
}

QString PageTable::dialogFilter()
{
    return BrowseFilters::page();
}

bool PageTable::isPageFile(const QString &path)
{
    // Matched like the dialog matches its first filter, so a drop takes what Browse offers first.
    return FileFilter::firstShows(dialogFilter(), path);
}

ProjectPageList PageTable::projectPages() const
{
    ProjectPageList result;
    result.reserve(count());
    for (int row = 0; row < count(); ++row)
        result.append({m_titles.at(row), m_fileNames.at(row)});
    return result;
}

void PageTable::append(const QString &title, const QString &path, const QString &fileName,
    const NarrationSource &narration)
{
    insert(count(), title, path, fileName, narration);
}

void PageTable::insert(int row, const QString &title, const QString &path, const QString &fileName,
    const NarrationSource &narration)
{
    // In a table of 4 rows, -1 becomes 0 and 9 becomes 4, which is the end.
    row = qBound(0, row, count());
    m_titles.insert(row, title);
    m_paths.insert(row, path);
    m_fileNames.insert(row, fileName);
    m_narrations.insert(row, narration);
}

bool PageTable::setNarration(int row, const NarrationSource &narration)
{
    if (!holds(row))
        return false;
    m_narrations[row] = narration;
    return true;
}

QList<NarrationSource::Copy> PageTable::narrationCopies() const
{
    QList<NarrationSource::Copy> result;
    for (int row = 0; row < count(); ++row)
        result.append(m_narrations.at(row).copies(m_fileNames.at(row)));
    return result;
}

int PageTable::indexOfFileName(const QString &fileName) const
{
    return int(m_fileNames.indexOf(fileName));
}

// Two files of the same name from different folders cannot both be added: the second is turned
// away before its title is read, and the table stays as it was.
PageTable::Added PageTable::add(const QString &path)
{
    const QString fileName = FileSystem::GetFileName(path);
    if (fileName.isEmpty())
        return Added::NoFileName;
    if (indexOfFileName(fileName) >= 0)
        return Added::SameFileName;
    const QString title = PageTitle::of(path);
    append(title.isEmpty() ? fileName : title, path, fileName, NarrationSource::besideOf(path));
    return Added::Yes;
}

bool PageTable::remove(int row)
{
    if (!holds(row))
        return false;
    m_titles.removeAt(row);
    m_paths.removeAt(row);
    m_fileNames.removeAt(row);
    m_narrations.removeAt(row);
    return true;
}

// The top row has nowhere to go and gives -1, as does a row outside the table.
int PageTable::moveUp(int row)
{
    if (!holds(row) || row == 0)
        return -1;
    swap(row - 1, row);
    return row - 1;
}

int PageTable::moveDown(int row)
{
    if (!holds(row) || row == count() - 1)
        return -1;
    swap(row, row + 1);
    return row + 1;
}

bool PageTable::setTitle(int row, const QString &title)
{
    if (!holds(row))
        return false;
    m_titles[row] = title;
    return true;
}

// Both rows must exist; moveUp() and moveDown() check that before they call.
void PageTable::swap(int a, int b)
{
    m_titles.swapItemsAt(a, b);
    m_paths.swapItemsAt(a, b);
    m_fileNames.swapItemsAt(a, b);
    m_narrations.swapItemsAt(a, b);
}

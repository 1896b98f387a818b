#include "PageTable.h"

#include "BrowseFilters.h"
#include "FileFilter.h"
#include "FileSystem.h"
#include "PageTitle.h"

namespace {

QStringList evenedOut(QStringList column, qsizetype size)
{
    while (column.size() < size)
        column.append(QString());
    return column;
}

} // namespace

PageTable::PageTable(
    const QStringList &titles, const QStringList &paths, const QStringList &fileNames)
{
    const qsizetype size = qMax(titles.size(), qMax(paths.size(), fileNames.size()));
    m_titles = evenedOut(titles, size);
    m_paths = evenedOut(paths, size);
    m_fileNames = evenedOut(fileNames, size);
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

void PageTable::append(const QString &title, const QString &path, const QString &fileName)
{
    m_titles.append(title);
    m_paths.append(path);
    m_fileNames.append(fileName);
}

void PageTable::insert(int row, const QString &title, const QString &path, const QString &fileName)
{
    row = qBound(0, row, count());
    m_titles.insert(row, title);
    m_paths.insert(row, path);
    m_fileNames.insert(row, fileName);
}

int PageTable::indexOfFileName(const QString &fileName) const
{
    return int(m_fileNames.indexOf(fileName));
}

PageTable::Added PageTable::add(const QString &path)
{
    const QString fileName = FileSystem::GetFileName(path);
    if (fileName.isEmpty())
        return Added::NoFileName;
    if (indexOfFileName(fileName) >= 0)
        return Added::SameFileName;
    const QString title = PageTitle::of(path);
    append(title.isEmpty() ? fileName : title, path, fileName);
    return Added::Yes;
}

bool PageTable::remove(int row)
{
    if (!holds(row))
        return false;
    m_titles.removeAt(row);
    m_paths.removeAt(row);
    m_fileNames.removeAt(row);
    return true;
}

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

void PageTable::swap(int a, int b)
{
    m_titles.swapItemsAt(a, b);
    m_paths.swapItemsAt(a, b);
    m_fileNames.swapItemsAt(a, b);
}

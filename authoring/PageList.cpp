/*
 * Keeps pages in three parallel columns, title, path and file name, where a row number means the
 * same page in each. The constructor pads short columns, and appending, removing and swapping
 * change the three together, so the rows stay aligned. add() builds on append() and refuses a
 * repeated file name; the two moves build on swap().
 */
#include "PageList.h"

#include "BrowseFilters.h"
#include "FileSystem.h"

#include <QRegularExpression>

namespace {

QStringList evenedOut(QStringList column, qsizetype size)
{
    while (column.size() < size)
        column.append(QString());
    return column;
}

} // namespace

PageList::PageList(
    const QStringList &titles, const QStringList &paths, const QStringList &fileNames)
{
    // With 3 titles, 2 paths and no file names, size is 3: the paths gain one empty text and the
    // names three.
    const qsizetype size = qMax(titles.size(), qMax(paths.size(), fileNames.size()));
    m_titles = evenedOut(titles, size);
    m_paths = evenedOut(paths, size);
    m_fileNames = evenedOut(fileNames, size);
}

QString PageList::dialogFilter()
{
    return BrowseFilters::page();
}

bool PageList::isPageFile(const QString &path)
{
    // Matched like the dialog matches its first filter, so a drop takes what Browse offers first.
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> result;
        // Field 1 is the text after the first "|". From "Pages|*.htm;*.txt" it would be
        // "*.htm;*.txt", which gives two patterns.
        const QString wildcards = dialogFilter().section(u'|', 1, 1);
        for (const QString &wildcard : wildcards.split(u';', Qt::SkipEmptyParts)) {
            result.append(
                QRegularExpression(QRegularExpression::wildcardToRegularExpression(wildcard),
                    QRegularExpression::CaseInsensitiveOption));
        }
        return result;
    }();
    // The folders are cut off first, because a "*" converted from a wildcard does not match across
    // a "/".
    const QString name = FileSystem::GetFileName(path);
    for (const QRegularExpression &pattern : patterns) {
        if (pattern.match(name).hasMatch())
            return true;
    }
    return false;
}

void PageList::append(const QString &title, const QString &path, const QString &fileName)
{
    m_titles.append(title);
    m_paths.append(path);
    m_fileNames.append(fileName);
}

int PageList::indexOfFileName(const QString &fileName) const
{
    // Compares exactly, so "a.htm" and "A.htm" are two names; -1 means not found.
    return int(m_fileNames.indexOf(fileName));
}

PageList::Added PageList::add(const QString &path)
{
    const QString fileName = FileSystem::GetFileName(path);
    if (fileName.isEmpty())
        return Added::NoFileName;
    if (indexOfFileName(fileName) >= 0)
        return Added::SameFileName;
    append(fileName, path, fileName);
    return Added::Yes;
}

bool PageList::remove(int row)
{
    if (!holds(row))
        return false;
    m_titles.removeAt(row);
    m_paths.removeAt(row);
    m_fileNames.removeAt(row);
    return true;
}

int PageList::moveUp(int row)
{
    if (!holds(row) || row == 0)
        return -1;
    // Row 2 trades places with row 1 and 1 is returned, so the caller can follow the moved page.
    swap(row - 1, row);
    return row - 1;
}

int PageList::moveDown(int row)
{
    if (!holds(row) || row == count() - 1)
        return -1;
    swap(row, row + 1);
    return row + 1;
}

bool PageList::setTitle(int row, const QString &title)
{
    if (!holds(row))
        return false;
    m_titles[row] = title;
    return true;
}

void PageList::swap(int a, int b)
{
    m_titles.swapItemsAt(a, b);
    m_paths.swapItemsAt(a, b);
    m_fileNames.swapItemsAt(a, b);
}

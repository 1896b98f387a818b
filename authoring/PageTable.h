#pragma once

#include "NarrationSource.h"
#include "ProjectPage.h"

#include <QList>

#include <QString>
#include <QStringList>

// Step 3's pages in their order, as a table of three columns: the title shown
// in the player, the file's full path and its file name, which is also its
// name in the data folder, and a fourth that the project file does not keep:
// each page's narration. Every change keeps the columns the same length and
// moves their rows together. (The player's page list is a widget of its own.)
class PageTable
{
public:
    PageTable() = default;
    // Columns of unequal length are evened out with empty texts.
    PageTable(const QStringList &titles, const QStringList &paths, const QStringList &fileNames,
        const QList<NarrationSource> &narrations = {});

    enum class Added { Yes, NoFileName, SameFileName };

    // What the page list offers in its file dialog.
    static QString dialogFilter();
    // A file the dialog's first filter shows: an HTML, text or picture file,
    // by its extension in any case.
    static bool isPageFile(const QString &path);

    int count() const { return int(m_titles.size()); }
    const QStringList &titles() const { return m_titles; }
    const QStringList &paths() const { return m_paths; }
    const QStringList &fileNames() const { return m_fileNames; }
    const QList<NarrationSource> &narrations() const { return m_narrations; }
    NarrationSource narration(int row) const
    {
        return holds(row) ? m_narrations.at(row) : NarrationSource();
    }
    bool setNarration(int row, const NarrationSource &narration);
    // What a build copies for the narrations, page by page.
    QList<NarrationSource::Copy> narrationCopies() const;
    // The rows as a project file keeps them: title and file name.
    ProjectPageList projectPages() const;

    void append(const QString &title, const QString &path, const QString &fileName,
        const NarrationSource &narration = {});
    // Puts a page at `row`, or at the end when `row` is past it.
    void insert(int row, const QString &title, const QString &path, const QString &fileName,
        const NarrationSource &narration = {});
    // The data folder holds one file per name, so names compare exactly, case included.
    int indexOfFileName(const QString &fileName) const;
    // Adds the file at the end, unless a page has that name. It is titled with the
    // title a web page gives itself, else with its file name, and narrated by
    // the narration lying beside it, if any.
    Added add(const QString &path);
    bool remove(int row);
    // The moved page's new row, or -1 when it cannot move that way.
    int moveUp(int row);
    int moveDown(int row);
    bool setTitle(int row, const QString &title);

private:
    bool holds(int row) const { return row >= 0 && row < count(); }
    void swap(int a, int b);

    QStringList m_titles;
    QStringList m_paths;
    QStringList m_fileNames;
    QList<NarrationSource> m_narrations;
};

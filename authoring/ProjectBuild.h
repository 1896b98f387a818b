#pragma once

#include "NarrationSource.h"
#include "ProjectDocument.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

// Builds a project without ever losing the user's files. Every named file, the
// companion folder of each web page and the files a web page uses from its own
// folder (PageReferences) are copied into a staging folder beside
// the project file first, and the new project file is written in full beside
// the earlier one; each file counts as written only once all of it is on the
// disk, as a full disk may cut a file short and report it whole. Only then is
// the earlier data folder swapped out by rename (atomic on one file system) and
// the new project file renamed over the earlier one; the earlier data folder is
// deleted last. Any failure undoes every step, leaving the earlier data folder
// and project file as they were.
class ProjectBuild
{
    Q_DECLARE_TR_FUNCTIONS(ProjectBuild)

public:
    // What a build copies, in order. The first file of a name wins.
    struct Plan
    {
        QStringList files;
        // Files that take a name of their own there: the pages' narrations.
        QList<NarrationSource::Copy> renamed;
        QStringList folders;
        // A file a page uses, and its place in the data folder, as beside the page.
        struct Used
        {
            std::filesystem::path source;
            std::filesystem::path place;
        };
        QList<Used> used;
        // What a page uses that is not copied: the page's path, and a sentence
        // that names the page and the file.
        struct Left
        {
            QString page;
            QString problem;
        };
        QList<Left> left;
        // Everything copied, counting the files inside the folders.
        int fileCount = 0;
        qint64 bytes = 0;
    };

    struct Progress
    {
        int files = 0;
        int fileCount = 0;
        qint64 bytes = 0;
        qint64 totalBytes = 0;
    };

    // Where a project file's data folder goes: its folder, ending in "/", and
    // its name without the extension and the dot, followed by "_Data".
    struct Place
    {
        QString targetFolder;
        QString dataFolderName;
    };
    static Place placeOf(const QString &projectPath);

    // sources: the files the project names in build order (welcome page, start
    // video, music, picture, then every page); renamed: the files copied under
    // a name of their own, after them, unless a named file has that name.
    static Plan plan(const QStringList &sources, const QList<NarrationSource::Copy> &renamed = {});

    // The companion folder a web page brings along: path without its extension
    // followed by ".files", else "_files", else the bare path; "" when none exists.
    // A link that leads out of the page's own folder counts as no folder.
    static QString companionFolder(const QString &pagePath);

    // Names no project uses: data folders always end in "_Data".
    static QString stagingFolder(const QString &targetFolder, const QString &dataFolderName);
    static QString setAsideFolder(const QString &targetFolder, const QString &dataFolderName);

    // Where the new project file is made before it replaces the earlier one.
    static QString newProjectFile(const QString &projectPath);

    // Clears away what a killed build left: one killed after every copy was made
    // is finished, one killed before is undone, so the folder holds one whole
    // project. Run before a build and before a project is opened for editing.
    bool recover(const QString &projectPath, const QString &targetFolder,
        const QString &dataFolderName, QString *error);
    // recover(), then an empty staging folder.
    bool resetStaging(const QString &projectPath, const QString &targetFolder,
        const QString &dataFolderName, QString *error);

    // Called after every file copied; the window repaints in it.
    std::function<void(const Progress &)> onProgress;
    // Called after each operation on the disk (a copy, a folder made, a rename,
    // a removal, the project file written), numbered from 1.
    std::function<void(int)> onOperation;
    // What run() copies under names of its own (see plan()).
    QList<NarrationSource::Copy> renamed;

    // targetFolder ends in "/"; the data folder is targetFolder + dataFolderName.
    bool run(const QString &projectPath, const QString &targetFolder, const QString &dataFolderName,
        ProjectDocument document, const QStringList &sources, QString *error);

private:
    void done();
    bool remove(const QString &path, QString *error);
    bool move(const QString &from, const QString &to, QString *error);

    int m_operations = 0;
};

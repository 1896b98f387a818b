#pragma once

#include "ProjectDocument.h"

#include <QString>
#include <QStringList>
#include <functional>

// Builds a project without ever losing the user's files. Every named file, and
// the companion folder of each web page, is copied into a staging folder beside
// the project file first. Only when all copies succeeded is the earlier data
// folder swapped out by rename (atomic on one file system), and it is deleted
// only once the new project file is in place. Any failure removes the staging
// folder and leaves the earlier data folder and project file as they were.
class ProjectBuild
{
public:
    // What a build copies, in order. The first file of a name wins.
    struct Plan
    {
        QStringList files;
        QStringList folders;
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

    // sources: the files the project names in build order (welcome page, start
    // video, music, picture, then every page).
    static Plan plan(const QStringList &sources);

    // The companion folder a web page brings along: path without its extension
    // followed by ".files", else "_files", else the bare path; "" when none exists.
    static QString companionFolder(const QString &pagePath);

    // Names no project uses: data folders always end in "_Data".
    static QString stagingFolder(const QString &targetFolder, const QString &dataFolderName);
    static QString setAsideFolder(const QString &targetFolder, const QString &dataFolderName);

    // An empty staging folder, with whatever a build that was killed left cleared
    // away first (an earlier data folder it had set aside is put back).
    static bool resetStaging(
        const QString &targetFolder, const QString &dataFolderName, QString *error);

    // Called after every file copied; the window repaints in it.
    std::function<void(const Progress &)> onProgress;

    // targetFolder ends in "/"; the data folder is targetFolder + dataFolderName.
    bool run(const QString &projectPath, const QString &targetFolder, const QString &dataFolderName,
        ProjectDocument document, const QStringList &sources, QString *error);
};

/*
 * Derives a project's data folder from the path text alone, while filePath() also asks the file
 * system before it lets a stored name through.
 */
#include "DataFolder.h"

#include "AllowedFolders.h"

#include <QFileInfo>

namespace DataFolder {

QString extensionOf(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder, so "a.b/show" has no extension.
    if (dot <= slash)
        return QString();
    return path.mid(dot + 1);
}

QString forProject(const QString &projectPath)
{
    // "shows/demo.Ovd" loses four characters and becomes "shows/demo_Data/"; an empty path would
    // give -1, which is raised to 0 below.
    const qsizetype keep = projectPath.size() - extensionOf(projectPath).size() - 1;
    return projectPath.left(qMax<qsizetype>(keep, 0)) + QStringLiteral("_Data/");
}

bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString filePath(const QString &dataFolder, const QString &name)
{
    if (!isBareFileName(name))
        return QString();
    const QString path = dataFolder + name;
    const QFileInfo entry(path);
    // A FIFO or device would block the reader; a link could lead out of the folder.
    if ((entry.exists() && !entry.isFile()) || !AllowedFolders({dataFolder}).allows(path))
        return QString();
    return path;
}

} // namespace DataFolder

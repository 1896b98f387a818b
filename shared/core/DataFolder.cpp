#include "DataFolder.h"

namespace DataFolder {

QString extensionOf(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash)
        return QString();
    return path.mid(dot + 1);
}

QString forProject(const QString &projectPath)
{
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
    return isBareFileName(name) ? dataFolder + name : QString();
}

} // namespace DataFolder

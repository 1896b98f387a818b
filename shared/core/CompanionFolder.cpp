/*
 * Builds candidate names from the page's path and answers one only when it is a folder inside the
 * page's own folder and not that folder itself.
 */
#include "CompanionFolder.h"

#include "AllowedFolders.h"
#include "DataFolder.h"

#include <QFileInfo>

namespace CompanionFolder {

QString of(const QString &pagePath)
{
    const QString pageFolder = AllowedFolders::resolved(QFileInfo(pagePath).absolutePath());
    const AllowedFolders inside({pageFolder});
    const auto isCompanion = [&](const QString &folder) {
        return QFileInfo(folder).isDir() && inside.allows(folder)
            && AllowedFolders::resolved(folder) != pageFolder;
    };
    const QString extension = DataFolder::extensionOf(pagePath);
    // "/p/cells.html" has the extension "html", so five characters go, the dot among them, leaving
    // "/p/cells".
    QString candidate = pagePath.left(pagePath.size() - extension.size() - 1);
    if (isCompanion(candidate + QStringLiteral(".files")))
        candidate += QStringLiteral(".files");
    if (isCompanion(candidate + QStringLiteral("_files")))
        candidate += QStringLiteral("_files");
    return isCompanion(candidate) ? candidate : QString();
}

} // namespace CompanionFolder

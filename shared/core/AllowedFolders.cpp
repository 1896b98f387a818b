/*
 * Judges a path by where it really leads: the constructor stores the folders resolved and allows()
 * resolves the candidate the same way before comparing prefixes.
 */
#include "AllowedFolders.h"

#include <QDir>
#include <QFileInfo>

AllowedFolders::AllowedFolders(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (!folder.isEmpty())
            m_folders.append(resolved(folder));
    }
}

QString AllowedFolders::resolved(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    if (info.exists())
        return info.canonicalFilePath();
    // A missing file: resolve the nearest folder that exists, keep the rest as written.
    const QString parent = info.path();
    // The root is its own parent, so the recursion ends here when nothing along the path exists.
    if (parent == info.filePath())
        return info.filePath();
    return QDir::cleanPath(resolved(parent) + u'/' + info.fileName());
}

bool AllowedFolders::allows(const QString &path) const
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        return false;
    if (!info.exists() && info.isSymLink())
        return false; // a dangling link may be pointed anywhere later
    if (m_folders.isEmpty())
        return true;
    const QString real = resolved(path);
    for (const QString &folder : m_folders) {
        // The added slash keeps "/srv/pages" from admitting "/srv/pages2"; a root folder already
        // ends in one.
        if (real == folder || real.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'))
            return true;
    }
    return false;
}

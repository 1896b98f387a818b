/*
 * Answers simple questions about paths, by text alone for names and by looking at the disk for
 * existence.
 */
#include "FileSystem.h"

#include "DataFolder.h"

#include <QFileInfo>

QString FileSystem::GetFileName(const QString &path)
{
    // Without a "/", lastIndexOf() gives -1, so mid(0) returns the whole text; a path ending in
    // "/" gives "".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString FileSystem::GetExtensionName(const QString &path)
{
    return DataFolder::extensionOf(path);
}

bool FileSystem::FolderExists(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool FileSystem::FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

#pragma once

#include <QString>

// The file operations the wizard asks for, on paths as users see them.
class FileSystem
{
public:
    // The text after the last "/".
    static QString GetFileName(const QString &path);
    // The text after the last dot of the file name; "" when there is none.
    static QString GetExtensionName(const QString &path);
    static bool FolderExists(const QString &folder);
    // An ordinary file (hidden ones too), not a folder.
    static bool FileExists(const QString &path);
};

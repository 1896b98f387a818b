#pragma once

#include "Fail.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <filesystem>
#include <system_error>

// Between paths as users see them and std::filesystem's, in the file names'
// own encoding, and the words of a file-system error for a message.
namespace FsPath {

inline std::filesystem::path toPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString fromPath(const std::filesystem::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Whether path lies in root or below it; both already made canonical, so
// "a/bc" is not taken for lying in "a/b".
inline bool isInside(const std::filesystem::path &path, const std::filesystem::path &root)
{
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

// As a message shows it.
inline QString shown(const std::filesystem::path &path)
{
    return QDir::toNativeSeparators(fromPath(path));
}

inline QString reason(const std::error_code &ec)
{
    return QString::fromLocal8Bit(ec.message().c_str());
}

using ::fail;

} // namespace FsPath

/*
 * Moves a folder between sibling names by renaming, so what lies on disk tells how far a run came.
 * The order is prepare(), filling the staging folder, then swap(), or discard() to give up.
 * prepare() starts with recover(), which frees both hidden names; swap() needs that, as a folder
 * cannot be renamed onto one that holds files.
 */
#include "FolderSwap.h"

#include "FsPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

using namespace FsPath;

FolderSwap::FolderSwap(const QString &folder, const QString &stagingSuffix)
    : m_folder(folder.endsWith(u'/') ? folder.chopped(1) : folder)
    , m_suffix(stagingSuffix)
{ }

QString FolderSwap::staging(const QString &folder, const QString &suffix)
{
    // "/a/show/" with ".building" gives "/a/.show.building"; were the slash kept, the name after
    // it would be empty.
    const QString bare = folder.endsWith(u'/') ? folder.chopped(1) : folder;
    const qsizetype slash = bare.lastIndexOf(u'/');
    return bare.left(slash + 1) + u'.' + bare.mid(slash + 1) + suffix;
}

bool FolderSwap::exists(const QString &path)
{
    std::error_code ec;
    // The link itself is looked at, so a dangling one still counts as there.
    return fs::exists(fs::symlink_status(toPath(path), ec));
}

bool FolderSwap::remove(const QString &path, QString *error)
{
    const fs::path p = toPath(path);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec)))
        return true;
    fs::remove_all(p, ec);
    if (ec)
        return fail(error,
            tr("The folder \"%1\" could not be removed: %2.")
                .arg(QDir::toNativeSeparators(path), reason(ec)));
    return true;
}

bool FolderSwap::rename(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    fs::rename(toPath(from), toPath(to), ec);
    if (ec)
        return fail(error,
            tr("\"%1\" could not be renamed to \"%2\": %3.")
                .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), reason(ec)));
    return true;
}

bool FolderSwap::recover(QString *error)
{
    // With the folder gone, the one set aside is the only copy, so it goes back before the
    // clearing below; with both there, the new folder is already in place.
    if (exists(aside()) && !exists(m_folder) && !rename(aside(), m_folder, error))
        return false;
    return remove(aside(), error) && remove(staging(), error);
}

bool FolderSwap::prepare(QString *error)
{
    if (!recover(error))
        return false;
    std::error_code ec;
    fs::create_directory(toPath(staging()), ec);
    if (ec)
        return fail(error,
            tr("The folder \"%1\" could not be made: %2.")
                .arg(QDir::toNativeSeparators(staging()), reason(ec)));
    return true;
}

bool FolderSwap::swap(QString *error)
{
    const bool earlier = exists(m_folder);
    if (earlier && !rename(m_folder, aside(), error))
        return false;
    if (!rename(staging(), m_folder, error)) {
        // The way back has its own error text, so the caller's keeps the first failure.
        QString ignored;
        if (earlier)
            rename(aside(), m_folder, &ignored);
        return false;
    }
    QString ignored; // a folder left set aside is cleared by the next run
    remove(aside(), &ignored);
    return true;
}

void FolderSwap::discard()
{
    QString ignored;
    remove(staging(), &ignored);
}

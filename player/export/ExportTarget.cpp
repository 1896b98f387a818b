/*
 * Decides whether an export may write to a path, and then reserves that path. Paths are compared
 * by where they really lie, so a link or a second name does not hide that the target is one of the
 * show's own files. check() needs only the project's path, checkUses() needs the show already
 * read, and lock() takes a lock file that is held as long as this object lives. Each of them
 * returns false with a message for the user when it refuses.
 */
#include "ExportTarget.h"

#include "DataFolder.h"
#include "ShowScript.h"
#include "StopRequest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isWithin(const QString &path, const QString &folder)
{
    // The slash keeps a neighbour with a longer name out: "/a/show2" is not within "/a/show",
    // while "/a/show/x" is. The folder counts as within itself.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// Also a second name (a hard link) of the same file.
bool sameFile(const QString &a, const QString &b)
{
    if (ExportTarget::realPath(a) == ExportTarget::realPath(b))
        return true;
    struct stat sa;
    struct stat sb;
    // When either file does not exist, stat fails and the two count as different.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

} // namespace

ExportTarget::ExportTarget(const QString &path, Kind kind)
    : m_given(path)
    , m_path(path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
    , m_kind(kind)
{ }

ExportTarget::~ExportTarget() = default;

QString ExportTarget::realPath(const QString &path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(clean);
    if (info.exists())
        return info.canonicalFilePath();
    if (clean == u"/")
        return clean;
    // What does not exist yet lies where its nearest existing folder really is.
    const qsizetype slash = clean.lastIndexOf(u'/');
    // Goes up one folder at a time until one exists, then puts the missing names back. If
    // "/tmp/link" leads to "/data", "/tmp/link/new/a.webm" becomes "/data/new/a.webm". The root
    // ends the climb.
    const QString parent = realPath(slash <= 0 ? QStringLiteral("/") : clean.left(slash));
    return (parent.endsWith(u'/') ? parent : parent + u'/') + clean.mid(slash + 1);
}

QString ExportTarget::lockPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/v/Show.webm" gives "/v/.Show.webm.lock"; the lock lies in the target's folder, so that
    // folder must exist and be writable.
    return path.left(slash + 1) + u'.' + path.mid(slash + 1) + QStringLiteral(".lock");
}

bool ExportTarget::check(const QString &projectPath, QString *error) const
{
    const bool folder = m_kind == Kind::Folder;
    // Asks the path as given, because a name of blanks only has already become an absolute path in
    // m_path.
    if (m_given.trimmed().isEmpty()) {
        *error = folder ? tr("No folder is named to export the show into.")
                        : tr("No file is named to make the video into.");
        return false;
    }
    const QString real = realPath(m_path);
    const QString shown = native(real);
    if (real == u"/") {
        *error = tr("The show cannot be exported as \"/\", the root folder: name a new folder "
                    "inside it.");
        return false;
    }
    if (!folder && QFileInfo(real).isDir()) {
        *error = tr("\"%1\" is a folder: name the video's file, such as \"%2\".")
                     .arg(shown, native(real + QStringLiteral("/Show.webm")));
        return false;
    }
    const QString project = realPath(projectPath);
    const QString data
        = realPath(DataFolder::forProject(QFileInfo(projectPath).absoluteFilePath()));
    if (isWithin(real, data)) {
        *error = tr("\"%1\" is inside the project's data folder \"%2\": the export would write "
                    "over the show's own files. Choose a place outside it.")
                     .arg(shown, native(data));
        return false;
    }
    // Compares the files themselves too, so a hard link to the project file is refused as well.
    if (sameFile(real, projectPath)) {
        *error = tr("\"%1\" is the project file itself: choose another name.").arg(shown);
        return false;
    }
    // The reverse of the data folder test above: here the project or its data would lie inside the
    // target and go when the folder is replaced. A single file replaces no folder, so it skips
    // this test and the next.
    if (folder && (isWithin(project, real) || isWithin(data, real))) {
        *error = tr("The folder \"%1\" holds the project \"%2\": the export replaces its "
                    "folder whole. Name a new folder.")
                     .arg(shown, native(project));
        return false;
    }
    if (folder && isWithin(realPath(QDir::currentPath()), real)) {
        *error = tr("The folder \"%1\" is the current folder or holds it: the export replaces "
                    "its folder whole. Name a new folder, such as \"%2\".")
                     .arg(shown, native(real + QStringLiteral("/Show")));
        return false;
    }
    return true;
}

bool ExportTarget::checkUses(const ShowScript &script, QString *error) const
{
    QStringList used {
        script.backgroundPicturePath(), script.startVideo(), script.music(), script.agentPath()};
    for (const ShowPage &page : script.pages())
        used << page.path;
    for (const QString &file : std::as_const(used)) {
        // A path the show leaves unset is empty and is passed over.
        if (!file.isEmpty() && sameFile(m_path, file)) {
            *error = tr("\"%1\" is a file the show uses (\"%2\"): choose another name.")
                         .arg(native(realPath(m_path)), native(file));
            return false;
        }
    }
    return true;
}

bool ExportTarget::lock(QString *error)
{
    const QString name = lockPath(m_path);
    m_lock = std::make_unique<QLockFile>(name);
    // An export may run for hours: only a lock whose program has ended is stale.
    m_lock->setStaleLockTime(0);
    // Does not wait: a lock held by another export is reported at once.
    if (m_lock->tryLock(0)) {
        // The name is encoded beforehand, so the callback itself has nothing to do but unlink.
        m_leftBehind = std::make_unique<StopRequest::LeftBehind>(
            [encoded = QFile::encodeName(name)] { ::unlink(encoded.constData()); });
        return true;
    }
    const QString shown = native(m_path);
    if (m_lock->error() == QLockFile::LockFailedError) {
        *error = tr("Another export is writing \"%1\" now: wait until it ends, or choose another "
                    "name.")
                     .arg(shown);
    } else {
        const QString folder = QFileInfo(name).path();
        // The lock's error does not say why the file could not be made, so the folder is asked
        // whether it can be written to.
        const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
        *error = tr("\"%1\" cannot be written: %2.")
                     .arg(shown,
                         writable ? tr("no lock can be made beside it")
                                  : QString::fromLocal8Bit(std::strerror(errno)));
    }
    m_lock.reset();
    return false;
}

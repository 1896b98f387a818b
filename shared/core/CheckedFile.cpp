/*
 * Puts a file in place by filling a hidden one in the same folder and renaming it over the target.
 * open() makes the hidden file, write(), copyFrom() or a user of descriptor() fills it, and
 * commit() flushes, checks, closes and renames it, in that order. A failing step closes and
 * removes the unfinished file, so further writes or a commit fail with EBADF until open() is
 * called again. The fixed part of the hidden name depends on the target's path alone, which is how
 * removeLeftovers() finds what a killed process left.
 */
#include "CheckedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 ChunkSize = 1 << 20;

// Unfinished files are named after the file they become, shortened (between
// whole characters) so the name stays within what a folder allows.
QByteArray leftoverPrefix(const QByteArray &path)
{
    // "/v/show.mp4" becomes "/v/.show.mp4.part-". Staying in the target's folder keeps both names
    // on one file system, which rename() needs.
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray name = path.mid(slash + 1);
    if (name.size() > 200) {
        qsizetype cut = 200;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character fills
        // bytes 199 to 201, the cut moves from 200 back to 199 and drops it whole.
        while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return path.left(slash + 1) + '.' + name + ".part-";
}

QString leftoverPrefix(const QString &path)
{
    return QFile::decodeName(leftoverPrefix(QFile::encodeName(path)));
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

CheckedFile::CheckedFile(const QString &path, Flush flush)
    : m_path(path)
    , m_native(QFile::encodeName(path))
    , m_flush(flush)
{ }

CheckedFile::CheckedFile(const std::filesystem::path &path, Flush flush)
    : m_native(QByteArray::fromStdString(path.string()))
    , m_flush(flush)
{
    m_path = QFile::decodeName(m_native);
}

CheckedFile::~CheckedFile()
{
    cancel();
}

// The error comes in as a value, so the close and unlink in cancel() may change errno without
// spoiling the message.
bool CheckedFile::fail(int error)
{
    m_error = reason(error);
    cancel();
    return false;
}

bool CheckedFile::open()
{
    // Reopening drops an unfinished file from before and starts the count anew.
    cancel();
    m_written = 0;
    m_writtenElsewhere = false;
    const QByteArray prefix = leftoverPrefix(m_native);
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temp = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // O_EXCL refuses a name that exists, so no other writer's file is ever opened; only that
        // refusal leads to another random name, at most 100 times.
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_temp.clear();
        return fail(errno);
    }
    int mode = m_mode;
    struct stat earlier
    {
    };
    // Permissions set by the caller win. Otherwise those of a regular file at the path are carried
    // over, and with neither the 0666 above, less the umask, stands. fchmod() is not subject to
    // the umask, so the bits arrive as given.
    if (mode < 0 && ::stat(m_native.constData(), &earlier) == 0 && S_ISREG(earlier.st_mode))
        mode = int(earlier.st_mode & 0777);
    if (mode >= 0 && ::fchmod(m_fd, mode_t(mode)) != 0)
        return fail(errno);
    return true;
}

bool CheckedFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return fail(EBADF);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0) // a disk that takes nothing more without saying why is full
            return fail(ENOSPC);
        // The system may take fewer bytes than offered, so the loop goes on with the rest.
        data += n;
        size -= n;
        m_written += n;
    }
    return true;
}

int CheckedFile::descriptor()
{
    // Bytes written this way bypass m_written, so commit() skips the size comparison until the
    // next open().
    m_writtenElsewhere = true;
    return m_fd;
}

bool CheckedFile::copyFrom(int fd, qint64 *size)
{
    *size = 0;
    if (m_fd < 0)
        return fail(EBADF);
    // Copied inside the kernel where the file system can; by hand where not.
    for (;;) {
        // Null offsets make both files advance from their own positions, so each call continues
        // where the last one ended, up to 1 GiB at a time.
        const ssize_t n = ::copy_file_range(fd, nullptr, m_fd, nullptr, 1 << 30, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Falling back is allowed only while nothing has been copied; after that the same errors
        // count as real failures.
        if (n < 0 && *size == 0
            && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return true;
        *size += n;
        m_written += n;
    }
    static thread_local std::unique_ptr<char[]> buffer(new char[ChunkSize]);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get(), ChunkSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return true;
        // write() counts these bytes in m_written itself, whereas the kernel copy above has to add
        // them.
        if (!write(buffer.get(), n))
            return false;
        *size += n;
    }
}

bool CheckedFile::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    // Only what the disk holds counts: a late write error shows here.
    if (m_flush == Flush::ToDisk && ::fsync(m_fd) != 0)
        return fail(errno);
    if (m_flush == Flush::Started)
        ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0)
        return fail(errno);
    if (!m_writtenElsewhere && qint64(st.st_size) != m_written) {
        // The size is read before cancel() removes the file, and the message is set directly
        // because no errno describes this case.
        const qint64 kept = st.st_size;
        cancel();
        m_error
            = QCoreApplication::translate("CheckedFile", "only %1 of its %2 bytes reached the disk")
                  .arg(kept)
                  .arg(m_written);
        return false;
    }
    const int fd = m_fd;
    // Cleared before close(), so that a failing close is not followed by a second one in cancel(),
    // which then only removes the hidden file.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_temp.constData(), m_native.constData()) != 0)
        return fail(errno);
    // With the name forgotten, the destructor has nothing left to remove.
    m_temp.clear();
    m_error.clear();
    if (m_flush != Flush::ToDisk)
        return true;
    // The rename itself is kept on the disk too.
    const qsizetype slash = m_native.lastIndexOf('/');
    // "/a/b" gives "/a", "/b" gives "/" because at least one character is kept, and a bare name
    // gives ".".
    const QByteArray folder
        = slash < 0 ? QByteArrayLiteral(".") : m_native.left(qMax<qsizetype>(slash, 1));
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void CheckedFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

bool CheckedFile::save(
    const QString &path, const QByteArray &bytes, QString *why, int mode, Flush flush)
{
    CheckedFile file(path, flush);
    file.setPermissions(mode);
    // The chain stops at the first failure; a further call would replace the reason with EBADF.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (why)
        *why = file.errorString();
    return false;
}

bool CheckedFile::syncFolder(const QString &folder, QString *why)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Since Linux 5.8 a write that failed on its way to the disk is reported here.
    if (fd < 0 || ::syncfs(fd) != 0) {
        // Saved first, since close() may change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (why)
            *why = reason(error);
        return false;
    }
    ::close(fd);
    return true;
}

QString CheckedFile::scratchPath(const QString &path, const QString &tag)
{
    // Sharing the prefix of the hidden files is what lets removeLeftovers() clear this one too.
    return leftoverPrefix(path) + tag;
}

// Matches by name only, so call it when no writer of the path is at work: an unfinished file still
// in use would go as well.
void CheckedFile::removeLeftovers(const QString &path)
{
    const QString prefix = leftoverPrefix(path);
    const qsizetype slash = prefix.lastIndexOf(u'/');
    const QString start = prefix.mid(slash + 1);
    QDir folder(slash < 0 ? QStringLiteral(".") : prefix.left(slash + 1));
    // The names start with a dot, so they are listed only with QDir::Hidden.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.startsWith(start))
            folder.remove(name);
    }
}

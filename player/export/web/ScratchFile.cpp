/*
 * Keeps growing data in an unlinked temporary file behind a buffer. append() collects bytes and
 * flush() writes them out; read() hands them back in chunks, to another scratch file or through
 * copyTo() to a checked file. The first errno stays in m_error and stops later writes and reads,
 * so callers may append freely and ask check() at the end.
 */
#include "ScratchFile.h"

#include "CheckedFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

ScratchFile::ScratchFile(const QString &folder)
{
    QByteArray name = QFile::encodeName(folder) + "/.scratch-XXXXXX";
    // Fills in the X's in place, so name then holds the real name that unlink needs.
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    // Nameless from now on.
    ::unlink(name.constData());
    m_buffer.reserve(ChunkSize);
}

ScratchFile::~ScratchFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ScratchFile::append(QByteArrayView bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= ChunkSize)
        flush();
}

// The other file is flushed first because read() sees only what is on the disk. Its error becomes
// this file's, unless this one already has its own.
void ScratchFile::append(ScratchFile &other)
{
    if (!other.flush()) {
        if (m_error == 0)
            m_error = other.m_error;
        return;
    }
    other.read(0, other.m_written, [this](QByteArrayView chunk) {
        append(chunk);
        return m_error == 0;
    });
    if (m_error == 0)
        m_error = other.m_error;
}

bool ScratchFile::flush()
{
    const char *data = m_buffer.constData();
    qsizetype left = m_error == 0 ? m_buffer.size() : 0;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A disk that takes nothing more without saying why is full.
            m_error = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        left -= n;
        m_written += n;
    }
    // Emptied after a failure too: those bytes are lost, but the buffer does not grow, and m_error
    // tells of it.
    m_buffer.resize(0);
    return m_error == 0;
}

// pread leaves the write position alone, so appending can go on afterwards. With 150000 bytes to
// read, full reads give chunks of 65536, 65536 and 18928; take must be done with one before it
// returns, as the next overwrites it.
template<typename Take> bool ScratchFile::read(qint64 offset, qint64 length, Take take)
{
    static thread_local std::unique_ptr<char[]> chunk(new char[ChunkSize]);
    while (m_error == 0 && length > 0) {
        const ssize_t n
            = ::pread(m_fd, chunk.get(), size_t(qMin<qint64>(length, ChunkSize)), offset);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the file ended before the range did, which counts as a read error.
        if (n <= 0) {
            m_error = n < 0 ? errno : EIO;
            break;
        }
        if (!take(QByteArrayView(chunk.get(), n)))
            return false;
        offset += n;
        length -= n;
    }
    return m_error == 0;
}

bool ScratchFile::check(QString *why) const
{
    if (m_error == 0)
        return true;
    *why = QString::fromLocal8Bit(std::strerror(m_error));
    return false;
}

bool ScratchFile::copyTo(CheckedFile &out, qint64 offset, qint64 length, QString *why)
{
    bool written = true;
    // read() also returns false when the target refuses a chunk, with m_error still 0; written
    // tells that case apart, so the reason comes from the right file.
    if (!flush() || !read(offset, length, [&](QByteArrayView chunk) {
            written = out.write(chunk.constData(), chunk.size());
            return written;
        })) {
        if (!written)
            *why = out.errorString();
        else
            check(why);
        return false;
    }
    return true;
}

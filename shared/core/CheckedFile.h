#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>

// Writes one file so that it counts as written only when all of it is on the
// disk. A disk that fills up may take fewer bytes than it is given, or report
// them written and keep only part; so the bytes go to a fresh file beside the
// path, every write is checked, the file is flushed to the disk and its size
// there compared with what was written, and only then is it renamed over the
// path. Until commit() succeeds, whatever was at the path stays as it was.
class CheckedFile
{
public:
    enum class Flush {
        // The file is flushed to the disk before it is renamed into place.
        ToDisk,
        // Only started: for many files at once, flushed by one syncFolder() before
        // they count.
        Started,
        // Left to the system: a scratch file that is read back at once and never kept.
        Scratch,
    };

    explicit CheckedFile(const QString &path, Flush flush = Flush::ToDisk);
    // By the path's own bytes, for a name that is no UTF-8.
    explicit CheckedFile(const std::filesystem::path &path, Flush flush = Flush::ToDisk);
    // Removes the unfinished file unless it was committed.
    ~CheckedFile();
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    // Permission bits of the new file, such as 0600; by default those of the
    // file it replaces, else the usual ones for a new file.
    void setPermissions(int mode) { m_mode = mode; }

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // The open file, for a writer that writes and seeks in it on its own (a
    // muxer that goes back to fill in its header). The descriptor stays ours:
    // it is not to be closed. commit() then keeps what the file holds.
    int descriptor();
    // Appends everything from the file open for reading at fd, up to its end;
    // *size gets the bytes copied.
    bool copyFrom(int fd, qint64 *size);
    bool commit();
    // Drops the unfinished file; the path keeps what it held.
    void cancel();

    QString path() const { return m_path; }
    // Why the last step failed, for a message that names the file.
    QString errorString() const { return m_error; }

    // Writes bytes to path in one go; false with *why when anything fails.
    static bool save(const QString &path, const QByteArray &bytes, QString *why, int mode = -1,
        Flush flush = Flush::ToDisk);
    // Flushes everything written on the file system that holds folder; false,
    // with *why, when the disk failed to take any of it.
    static bool syncFolder(const QString &folder, QString *why);
    // Removes what writers of path killed midway left beside it.
    static void removeLeftovers(const QString &path);
    // A scratch file beside path that a writer of path needs on the way (named
    // by tag); removeLeftovers() clears it too.
    static QString scratchPath(const QString &path, const QString &tag);

private:
    bool fail(int error);

    QString m_path;
    QByteArray m_native;
    QByteArray m_temp;
    QString m_error;
    int m_fd = -1;
    int m_mode = -1;
    Flush m_flush;
    qint64 m_written = 0;
    // Written through descriptor(): its size is the writer's.
    bool m_writtenElsewhere = false;
};

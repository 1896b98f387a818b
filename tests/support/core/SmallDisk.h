#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A small tmpfs over a folder for the length of a test, so that the disk runs
// out of room at a moment the test chooses. Mounting needs root; a test that
// cannot mount skips with a reason.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes)
        : m_folder(QDir::cleanPath(folder))
    {
        QDir().mkpath(m_folder);
        m_mounted = geteuid() == 0
            && run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), m_folder});
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    static const char *whyNot()
    {
        return geteuid() == 0 ? "this machine does not let the test mount a tmpfs"
                              : "mounting a small disk needs root";
    }

    static qint64 freeBytes(const QString &folder)
    {
        struct statvfs st
        {
        };
        if (statvfs(QFile::encodeName(folder).constData(), &st) != 0)
            return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }

    // Takes the room of the disk that holds folder until only `bytes` are
    // left (whole pages), in a file of its own at filler; false when it cannot.
    static bool leaveFree(const QString &filler, qint64 bytes)
    {
        const qint64 take = freeBytes(QFileInfo(filler).absolutePath()) - bytes;
        if (take < 0)
            return false;
        const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT, 0600);
        const bool ok = fd >= 0 && (take == 0 || posix_fallocate(fd, 0, take) == 0);
        if (fd >= 0)
            ::close(fd);
        return ok;
    }

private:
    static bool run(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("mount"), arguments) == 0;
    }

    QString m_folder;
    bool m_mounted = false;
};

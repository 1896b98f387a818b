/*
 * Yields readable descriptors and QFiles for regular files only, and a reason for the user where
 * the caller passes somewhere to put it. openDescriptor does the checking, on the descriptor it
 * has just opened; open and read wrap that descriptor in a QFile. A descriptor is closed again on
 * the failing paths, so the caller has one to look after only on success.
 */
#include "PlainFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlainFile {

int openDescriptor(const std::filesystem::path &path, QString *why)
{
    // Not waiting for a writer: a FIFO opens at once this way, and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    // Zeroed, so that when fstat fails the S_ISDIR test below finds no folder and the general
    // message is given.
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        if (why)
            *why = folder ? QCoreApplication::translate("PlainFile", "it is a folder")
                          : QCoreApplication::translate("PlainFile", "it is not a plain file");
        return -1;
    }
    // A plain file: reads may wait for the disk as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool open(QFile &file, QIODevice::OpenMode mode, QString *why)
{
    const int fd = openDescriptor(
        std::filesystem::path(QFile::encodeName(file.fileName()).toStdString()), why);
    if (fd < 0)
        return false;
    // With AutoCloseHandle the QFile owns the descriptor once this succeeds; until then it must be
    // closed here.
    if (!file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

bool read(const std::filesystem::path &path, QByteArray *bytes, QString *why)
{
    QFile file;
    const int fd = openDescriptor(path, why);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only error() tells a broken read from
    // an empty file.
    if (file.error() != QFileDevice::NoError) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace PlainFile

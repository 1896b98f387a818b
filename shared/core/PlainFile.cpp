#include "PlainFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlainFile {

bool open(QFile &file, QIODevice::OpenMode mode, QString *why)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    // Not waiting for a writer: a FIFO opens at once this way, and is then refused.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        if (why)
            *why = folder ? QCoreApplication::translate("PlainFile", "it is a folder")
                          : QCoreApplication::translate("PlainFile", "it is not a plain file");
        return false;
    }
    // A plain file: reads may wait for the disk as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace PlainFile

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <filesystem>

class QFile;

// Opens a file for reading only when it is a plain file. A FIFO would block its
// reader forever and a device never ends, so both are refused in the same step
// that opens the file: nothing can be put in its place between a check and the
// open.
namespace PlainFile {

// Opens file (its name already set) for reading, with mode's other flags. False,
// with *why saying what is wrong for a message, when it cannot be opened or is
// no plain file.
bool open(QFile &file, QIODevice::OpenMode mode, QString *why);

// The same by a path in the file system's own bytes: a descriptor open for
// reading, which the caller closes; -1, with *why, when it is no plain file.
int openDescriptor(const std::filesystem::path &path, QString *why);

// All of a plain file; false, with *why, when it cannot be read.
bool read(const std::filesystem::path &path, QByteArray *bytes, QString *why);

} // namespace PlainFile

#pragma once

#include <QIODevice>
#include <QString>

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

} // namespace PlainFile

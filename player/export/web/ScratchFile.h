#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class CheckedFile;

// A file of an export's work that is never part of the export: written in
// pieces through a small buffer, so that what it holds takes no memory, and
// read back in pieces. It has no name, so it goes with the object, or with
// the program however that ends, and never shows in a folder.
class ScratchFile
{
public:
    // Made in folder, which should be on the disk it is copied to.
    explicit ScratchFile(const QString &folder);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    void append(QByteArrayView bytes);
    void append(char c) { append(QByteArrayView(&c, 1)); }
    // All that other holds.
    void append(ScratchFile &other);
    // What it holds, written or still in the buffer.
    qint64 size() const { return m_written + m_buffer.size(); }

    // False, with *why, once the file could not be made, written or read.
    bool check(QString *why) const;
    // Appends length bytes of it from offset on to out.
    bool copyTo(CheckedFile &out, qint64 offset, qint64 length, QString *why);

private:
    bool flush();
    // Hands chunks of [offset, offset + length) to take; false on an error.
    template<typename Take> bool read(qint64 offset, qint64 length, Take take);

    // What is put together before it goes to the disk.
    static constexpr qsizetype ChunkSize = 64 * 1024;

    int m_fd = -1;
    int m_error = 0;
    qint64 m_written = 0;
    QByteArray m_buffer;
};

/*
 * Packs the data bytes of a run of records next to each other in a byte array. The path overload
 * opens the file and hands it to the device overload, which checks the range against the
 * rounded-up record count before it sizes the output. It then seeks once and works forward chunk
 * by chunk, keeping one byte in 128. The chunk buffer is shared by the reads of a thread, so its
 * content counts only until the next chunk.
 */
#include "AgentFileReader.h"

#include "AgentFormat.h"
#include "Fail.h"
#include "PlainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace {

// Whole records, so every chunk starts on a data byte: a megabyte at a time.
constexpr qint64 ChunkRecords = 8192;

// One buffer for every read: a fresh megabyte each time would cost a page fault
// per page, more than the copy itself.
char *chunkBuffer()
{
    // One buffer per thread, so readers on different threads cannot overwrite each other's chunk.
    // It is 8192 * 128 = 1048576 bytes and is freed when the thread ends.
    static thread_local std::unique_ptr<char[]> buffer(
        new char[ChunkRecords * AgentFormat::RecordSize]);
    return buffer.get();
}

QString named(const QString &agentFile)
{
    return QDir::toNativeSeparators(agentFile);
}

} // namespace

bool AgentFileReader::read(
    const QString &agentFile, qint64 first, qint64 last, QByteArray *out, QString *error)
{
    out->clear();
    QFile file(agentFile);
    if (!QFileInfo::exists(agentFile))
        return fail(error, tr("The agent file \"%1\" does not exist.").arg(named(agentFile)));
    QString why;
    if (!PlainFile::open(file, QIODevice::ReadOnly | QIODevice::Unbuffered, &why))
        return fail(
            error, tr("The agent file \"%1\" cannot be opened: %2").arg(named(agentFile), why));
    return read(&file, agentFile, first, last, out, error);
}

bool AgentFileReader::read(QIODevice *file, const QString &agentFile, qint64 first, qint64 last,
    QByteArray *out, QString *error)
{
    out->clear();
    const qint64 available = AgentFormat::logicalSize(file->size());
    // Both tests come before the count is taken: past them last - first + 1 is at least 1 and the
    // file offset is not negative.
    if (first < 1 || last < first)
        return fail(error,
            tr("The agent file \"%1\" is damaged: it asks for bytes %2 to %3, "
               "which is not a range of the file.")
                .arg(named(agentFile))
                .arg(first)
                .arg(last));
    if (last > available)
        return fail(error,
            tr("The agent file \"%1\" is damaged: it asks for bytes %2 to %3, "
               "but it holds only %4.")
                .arg(named(agentFile))
                .arg(first)
                .arg(last)
                .arg(available));

    const qint64 count = last - first + 1;
    out->resize(count);
    char *target = out->data();
    if (!file->seek(AgentFormat::fileOffset(first)))
        return fail(error,
            tr("The agent file \"%1\" cannot be read: %2")
                .arg(named(agentFile), file->errorString()));

    char *const chunk = chunkBuffer();
    qint64 done = 0;
    while (done < count) {
        const qint64 records = std::min(ChunkRecords, count - done);
        // The run's last record needs only its data byte: the file may end right there.
        const qint64 needed = (records - 1) * AgentFormat::RecordSize + 1;
        // The final record may be cut short, so the request stops at the file's end. With 3
        // records left and 257 bytes in the file, wanted is 257, not 384, and needed is (3 - 1) *
        // 128 + 1 = 257 as well.
        const qint64 wanted
            = std::min(records * AgentFormat::RecordSize, file->size() - file->pos());
        qint64 got = 0;
        // A device may hand over fewer bytes than asked for, so reading goes on until the chunk is
        // full. An error or an early end only leaves the loop; the test against needed decides
        // whether the chunk will do.
        while (got < wanted) {
            const qint64 n = file->read(chunk + got, wanted - got);
            if (n <= 0)
                break;
            got += n;
        }
        if (got < needed) {
            out->clear();
            return fail(error,
                tr("The agent file \"%1\" cannot be read: %2")
                    .arg(named(agentFile), file->errorString()));
        }
        // The highest index read is (records - 1) * 128, which is needed - 1, so no stale byte of
        // an earlier chunk gets in.
        for (qint64 i = 0; i < records; ++i)
            target[done + i] = chunk[i * AgentFormat::RecordSize];
        done += records;
    }
    return true;
}

qint64 AgentFileReader::logicalSize(const QString &agentFile)
{
    QFileInfo info(agentFile);
    if (!info.isFile())
        return -1;
    return AgentFormat::logicalSize(info.size());
}

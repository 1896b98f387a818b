/*
 * Builds an agent file from a header and nine encoded pictures. pack() lets withPictureEnds() work
 * out where each picture ends, joins header and pictures into one compact block in memory, and
 * then spreads that block over the output, one record for each byte. The size check comes before
 * any output, so pictures that are too large write nothing.
 */
#include "AgentPacker.h"

#include "AgentFormat.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>
#include <limits>

// Ends are running totals that start after the header: pictures of 100 and 50 bytes end at 4100
// and 4150. An empty picture repeats the end before it.
std::array<qint32, 30> AgentPacker::withPictureEnds(
    std::array<qint32, 30> header, const std::array<QByteArray, 10> &pictures, bool *fits)
{
    qint64 end = AgentFormat::HeaderBytes;
    *fits = true;
    for (int k = 1; k <= AgentFormat::Pictures; ++k) {
        end += pictures[k].size();
        // The total is kept in 64 bits so that the excess can be noticed. The ends stored after
        // that are meaningless, so callers must look at *fits first.
        if (end > std::numeric_limits<qint32>::max())
            *fits = false;
        header[AgentFormat::FirstPictureEnd + k - 2] = qint32(end);
    }
    return header;
}

bool AgentPacker::pack(std::array<qint32, 30> header, const std::array<QByteArray, 10> &pictures,
    QIODevice *out, QString *error)
{
    bool fits = false;
    header = withPictureEnds(header, pictures, &fits);
    if (!fits) {
        *error = QCoreApplication::translate(
            "AgentPacker", "the pictures are too large for an agent file");
        return false;
    }
    QByteArray logical(AgentFormat::HeaderBytes, '\0');
    // Header values are little-endian in the file whatever machine packs it.
    for (int r = 1; r <= AgentFormat::HeaderRecords; ++r)
        qToLittleEndian<qint32>(
            header[r - 1], logical.data() + AgentFormat::headerBlockOffset(r, 0));
    for (int k = 1; k <= AgentFormat::Pictures; ++k)
        logical += pictures[k];

    // Written a megabyte at a time: the file is 128 times the size of its data.
    constexpr qint64 ChunkRecords = 8192;
    // Zeroed once and reused: only the first byte of each record is ever overwritten, so the other
    // 127 stay zero in every chunk.
    QByteArray chunk(ChunkRecords * AgentFormat::RecordSize, '\0');
    for (qint64 done = 0; done < logical.size(); done += ChunkRecords) {
        const qint64 records = std::min<qint64>(ChunkRecords, logical.size() - done);
        for (qint64 i = 0; i < records; ++i)
            chunk[i * AgentFormat::RecordSize] = logical[done + i];
        // The last chunk is usually shorter. Writing only its own records keeps bytes left from
        // the chunk before out of the file.
        const qint64 bytes = records * AgentFormat::RecordSize;
        if (out->write(chunk.constData(), bytes) != bytes) {
            *error = out->errorString();
            return false;
        }
    }
    return true;
}

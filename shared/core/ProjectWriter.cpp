/*
 * Builds the file's image in m_bytes, each record at its fixed offset, and hands it over whole to
 * a device or to CheckedFile. Records may be put in any order and put again, as the buffer grows
 * when needed and a slot is cleared before it is filled.
 */
#include "ProjectWriter.h"

#include "CheckedFile.h"
#include "RecordCodec.h"

#include <QCoreApplication>
#include <QDir>

bool ProjectWriter::put(int record, const RecordValue &value)
{
    if (record < 1) {
        m_error
            = QCoreApplication::translate("ProjectWriter", "Record %1 does not exist.").arg(record);
        return false;
    }
    QString why;
    const auto encoded = RecordCodec::encode(value, &why);
    if (!encoded) {
        m_error
            = QCoreApplication::translate("ProjectWriter", "Record %1: %2").arg(record).arg(why);
        return false;
    }
    const qint64 start = RecordCodec::recordOffset(record);
    const qint64 end = start + RecordCodec::RecordSize;
    // Growing may skip records, which stay zero. Their type word is then 0, so they read back as
    // empty; this is how records 14 to 20 come about when the first page goes to 21.
    if (m_bytes.size() < end)
        m_bytes.resize(end, '\0');
    // Every record is written in full, so nothing of an earlier value survives behind this one.
    std::fill(m_bytes.begin() + start, m_bytes.begin() + end, '\0');
    // Cannot run into the next record: the longest encoding is a text of 4 + 124 bytes, exactly
    // one record.
    std::copy(encoded->cbegin(), encoded->cend(), m_bytes.begin() + start);
    return true;
}

// Pages put earlier stay behind a shorter list, since nothing here cuts the buffer.
bool ProjectWriter::putPages(const ProjectPageList &pages)
{
    int record = ProjectRecord::BeforeFirstPage;
    for (const ProjectPage &page : pages) {
        if (!put(++record, RecordValue::fromText(page.title)))
            return false;
        if (!put(++record, RecordValue::fromText(page.fileName)))
            return false;
    }
    return true;
}

bool ProjectWriter::writeTo(QIODevice *device)
{
    // A short write counts as a failure too, not only the -1 of an error.
    if (device->write(m_bytes) != m_bytes.size()) {
        m_error = device->errorString();
        return false;
    }
    return true;
}

bool ProjectWriter::save(const QString &path)
{
    QString why;
    if (!CheckedFile::save(path, m_bytes, &why)) {
        m_error = QCoreApplication::translate("ProjectWriter", "Could not save \"%1\": %2")
                      .arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

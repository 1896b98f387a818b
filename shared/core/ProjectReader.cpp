/*
 * Turns a file of fixed-size records into values and a page list. Both open overloads first drop
 * the earlier source, then set m_device, which the reading methods work through whether it is the
 * reader's own file or the caller's device. get seeks to a record and leaves its bytes to
 * RecordCodec::decode; pages calls get for title and file in turn. The device's position is shared
 * state, but each get seeks anew, so records can be read in any order.
 */
#include "ProjectReader.h"

#include "PlainFile.h"
#include "RecordCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

bool ProjectReader::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    m_name = path;
    QString why;
    if (!PlainFile::open(m_file, QIODevice::ReadOnly, &why)) {
        m_error = tr("The project file \"%1\" cannot be opened: %2")
                      .arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    m_device = &m_file;
    m_error.clear();
    return true;
}

bool ProjectReader::open(QIODevice *device, const QString &name)
{
    close();
    m_name = name;
    if (!device->isReadable()) {
        m_error = tr("The project file \"%1\" cannot be opened: %2")
                      .arg(QDir::toNativeSeparators(name), device->errorString());
        return false;
    }
    m_device = device;
    m_error.clear();
    return true;
}

void ProjectReader::close()
{
    // Closes only the reader's own file; a device given by the caller is just forgotten and stays
    // open.
    m_file.close();
    m_device = nullptr;
}

bool ProjectReader::hasRecord(int record) const
{
    return m_device && record >= 1 && RecordCodec::recordOffset(record) < m_device->size();
}

std::optional<RecordValue> ProjectReader::get(int record)
{
    // Also taken when nothing is open: after a failed open a record reads as empty, not as an
    // error, so open's result must be checked.
    if (!hasRecord(record))
        return RecordValue();
    // Stays empty when the seek fails, so one test covers a failed seek and a failed read. A
    // shorter last record is passed on for decode to judge.
    QByteArray bytes;
    if (m_device->seek(RecordCodec::recordOffset(record)))
        bytes = m_device->read(RecordCodec::RecordSize);
    if (bytes.isEmpty()) {
        m_error = tr("The project file \"%1\" cannot be read: %2")
                      .arg(QDir::toNativeSeparators(m_name), m_device->errorString());
        return std::nullopt;
    }
    QString why;
    auto value = RecordCodec::decode(bytes, &why);
    if (!value) {
        m_error = tr("The project file \"%1\" is damaged: record %2 cannot be read, as %3.")
                      .arg(QDir::toNativeSeparators(m_name))
                      .arg(record)
                      .arg(why);
    }
    return value;
}

std::optional<ProjectPageList> ProjectReader::pages()
{
    // A page is there while its title record begins before the end, so the
    // count follows from the size alone: a huge file costs nothing to refuse.
    const qint64 size = m_device ? m_device->size() : 0;
    // Rounded up, so a record that is cut short still counts: 2561 bytes make 21 records, and (21
    // - 20 + 1) / 2 gives one page. With fewer than 20 records the sum goes negative, hence the
    // max with 0.
    const qint64 records = (size + RecordCodec::RecordSize - 1) / RecordCodec::RecordSize;
    const qint64 count = std::max<qint64>(0, (records - ProjectRecord::BeforeFirstPage + 1) / 2);
    if (count > MaxPages) {
        m_error = tr("The project file \"%1\" is damaged: it holds %2 pages, more than the %3 "
                     "a project may have.")
                      .arg(QDir::toNativeSeparators(m_name))
                      .arg(count)
                      .arg(MaxPages);
        return std::nullopt;
    }
    ProjectPageList list;
    list.reserve(count);
    int record = ProjectRecord::BeforeFirstPage;
    while (hasRecord(record + 1)) {
        const auto title = get(++record);
        if (!title)
            return std::nullopt;
        // When the file ends after the title, this gives an empty value and the page gets an empty
        // file name.
        const auto file = get(++record);
        if (!file)
            return std::nullopt;
        list.append({title->toText(), file->toText()});
    }
    return list;
}

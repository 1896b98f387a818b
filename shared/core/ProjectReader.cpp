#include "ProjectReader.h"

#include "RecordCodec.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("ProjectReader", text);
}
} // namespace

bool ProjectReader::open(const QString &path)
{
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = tr("The project file \"%1\" cannot be opened: %2")
                      .arg(QDir::toNativeSeparators(path), m_file.errorString());
        return false;
    }
    m_error.clear();
    return true;
}

bool ProjectReader::hasRecord(int record) const
{
    return record >= 1 && RecordCodec::recordOffset(record) < m_file.size();
}

std::optional<RecordValue> ProjectReader::get(int record)
{
    if (!hasRecord(record))
        return RecordValue();
    QByteArray bytes;
    if (m_file.seek(RecordCodec::recordOffset(record)))
        bytes = m_file.read(RecordCodec::RecordSize);
    if (bytes.isEmpty()) {
        m_error = tr("The project file \"%1\" cannot be read: %2")
                      .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        return std::nullopt;
    }
    QString why;
    auto value = RecordCodec::decode(bytes, &why);
    if (!value) {
        m_error = tr("The project file \"%1\" is damaged: record %2 cannot be read, as %3.")
                      .arg(QDir::toNativeSeparators(m_file.fileName()))
                      .arg(record)
                      .arg(why);
    }
    return value;
}

std::optional<ProjectPageList> ProjectReader::pages()
{
    ProjectPageList list;
    int record = ProjectRecord::BeforeFirstPage;
    while (hasRecord(record + 1)) {
        const auto title = get(++record);
        if (!title)
            return std::nullopt;
        const auto file = get(++record);
        if (!file)
            return std::nullopt;
        list.append({title->toText(), file->toText()});
    }
    return list;
}

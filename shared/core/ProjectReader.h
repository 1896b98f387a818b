#pragma once

#include "ProjectPage.h"
#include "RecordValue.h"

#include <QFile>
#include <QString>
#include <optional>

// Reads a project file record by record. The file stays open between reads,
// as the player keeps it open from start-up until its first activation.
class ProjectReader
{
public:
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }
    QString fileName() const { return m_file.fileName(); }

    // Whether the record begins before the end of the file.
    bool hasRecord(int record) const;

    // The stored value; empty beyond the end of the file. Nothing when the record
    // is damaged or cannot be read, with errorString() naming the file.
    std::optional<RecordValue> get(int record);
    std::optional<ProjectPageList> pages();

    QString errorString() const { return m_error; }

private:
    QFile m_file;
    QString m_error;
};

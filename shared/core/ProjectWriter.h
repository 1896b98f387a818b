#pragma once

#include "ProjectPage.h"
#include "RecordValue.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// Builds a project file in memory record by record and saves it in one go,
// so a failed save never leaves a half-written project behind.
class ProjectWriter
{
public:
    // Stores the value at the start of the record; refuses a text that does not fit.
    bool put(int record, const RecordValue &value);
    // Puts the page list from record 21 on, title before file name.
    bool putPages(const ProjectPageList &pages);

    const QByteArray &bytes() const { return m_bytes; }

    bool writeTo(QIODevice *device);
    // Replaces the file atomically once every byte is on the disk; the earlier
    // file stays when anything fails.
    bool save(const QString &path);

    QString errorString() const { return m_error; }

private:
    QByteArray m_bytes;
    QString m_error;
};

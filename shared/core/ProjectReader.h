#pragma once

#include "ProjectPage.h"
#include "RecordValue.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <optional>

class QIODevice;

// Reads a project file record by record. The file stays open between reads,
// as the player keeps it open from start-up until its first activation.
class ProjectReader
{
    Q_DECLARE_TR_FUNCTIONS(ProjectReader)

public:
    // Far beyond any real show; a file that holds more is damaged, and is
    // refused before a single page is read.
    static constexpr int MaxPages = 32767;

    // Opens only a plain file: a FIFO or a device would block or never end.
    bool open(const QString &path);
    // Reads a device that is already open for reading, a buffer in memory say;
    // messages name it as `name`. The device must outlive the reads.
    bool open(QIODevice *device, const QString &name);
    bool isOpen() const { return m_device && m_device->isOpen(); }
    void close();
    QString fileName() const { return m_name; }

    // Whether the record begins before the end of the file.
    bool hasRecord(int record) const;

    // The stored value; empty beyond the end of the file. Nothing when the record
    // is damaged or cannot be read, with errorString() naming the file.
    std::optional<RecordValue> get(int record);
    // Nothing also when the file holds more than MaxPages pages.
    std::optional<ProjectPageList> pages();

    QString errorString() const { return m_error; }

private:
    QFile m_file;
    QIODevice *m_device = nullptr;
    QString m_name;
    QString m_error;
};

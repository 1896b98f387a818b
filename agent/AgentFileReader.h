#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QIODevice;

// Reads runs of logical bytes out of an agent file. A run is read in large
// chunks and the data byte of each record picked out of them, so a picture of
// n bytes costs a handful of reads, not n.
class AgentFileReader
{
    Q_DECLARE_TR_FUNCTIONS(AgentFileReader)

public:
    // Logical bytes first .. last (counted from 1, both included). Fails, with
    // *error naming the file and the fault, when the file is missing or cannot be
    // read, or when the run starts before the first byte or ends past the last.
    // *out is sized only after the run has been checked against the file's size.
    static bool read(
        const QString &agentFile, qint64 first, qint64 last, QByteArray *out, QString *error);
    // The same from a device open for reading, a buffer in memory say; messages
    // name it as agentFile.
    static bool read(QIODevice *device, const QString &agentFile, qint64 first, qint64 last,
        QByteArray *out, QString *error);

    // Logical bytes the file holds; -1 when it cannot be opened.
    static qint64 logicalSize(const QString &agentFile);
};

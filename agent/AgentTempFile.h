#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QIODevice;

// The one temporary file that agent pictures pass through on their way to the
// picture loader. It lives in the user's private cache folder, and every
// extraction deletes it and writes it anew.
class AgentTempFile
{
    Q_DECLARE_TR_FUNCTIONS(AgentTempFile)

public:
    // <cache folder>/Agent.temp; empty when the system names no cache folder.
    static QString path();

    // Copies logical bytes start .. end of the agent file into the temporary file.
    // Positions arrive as numbers read from a header and are rounded to 32-bit
    // integers. A range that is empty (a position of 0, or start >= end) extracts
    // nothing: true with an empty *result, and the temporary file left alone.
    // Otherwise *result is the temporary file's path. False, with *error saying
    // which file and what is wrong, when a position does not fit in 32 bits, the
    // range lies outside the agent file, or a file cannot be read or written.
    static bool extract(
        const QString &agentFile, double start, double end, QString *result, QString *error);

    // The bytes such an extraction copies, by the same rules, read from a device
    // open for reading and kept in memory; the temporary file is not touched.
    // An empty range gives empty *bytes. Messages name the device as agentFile.
    static bool extract(QIODevice *agent, const QString &agentFile, double start, double end,
        QByteArray *bytes, QString *error);
};

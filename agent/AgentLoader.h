#pragma once

#include "AgentHeader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <array>

// An agent read whole: its header, the mouth settings it gives the speech
// control, and its nine pictures, indexed by picture number ([0] unused).
struct AgentData
{
    AgentHeader header;
    std::array<qint16, 8> mouthSettings {};
    std::array<QImage, 10> pictures;
};

// Reads an agent file the one way both the agent window and the tools do: every
// length checked against the file before anything is read, each picture passed
// through the temporary file to the picture loader.
class AgentLoader
{
    Q_DECLARE_TR_FUNCTIONS(AgentLoader)

public:
    // False, with *error naming the file and what is wrong, when it is missing or
    // damaged; *agent is then left as it was.
    static bool load(const QString &path, AgentData *agent, QString *error);
    // The same checks on a file held in memory, its pictures decoded from memory
    // without the temporary file; messages name it as `name`.
    static bool load(const QByteArray &file, const QString &name, AgentData *agent, QString *error);
};

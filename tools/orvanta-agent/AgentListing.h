#pragma once

#include <QString>

class QTextStream;

// What an agent file holds, for the people who make characters: the thirty
// header values by name, and each picture's range, size and format. Damage is
// reported where it is found, and the listing goes on.
class AgentListing
{
public:
    // False when the file cannot be read as an agent at all, or holds damage.
    static bool list(const QString &agentFile, QTextStream &out);
};

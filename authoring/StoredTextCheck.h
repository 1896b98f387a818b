#pragma once

#include <QList>
#include <QString>
#include <functional>

// The texts one wizard step holds for the project file, each with the way to
// the control the user mends it in. Next of the step passes only when all of
// them can be stored.
class StoredTextCheck
{
public:
    // record: the project record the text goes to (StoredText names it).
    void add(int record, const QString &text, std::function<void()> goThere);

    // True when every text fits. Otherwise one message lists each text that does
    // not, and the user is taken to the first.
    bool passes() const;

private:
    struct Entry
    {
        int record;
        QString text;
        std::function<void()> goThere;
    };
    QList<Entry> m_entries;
};

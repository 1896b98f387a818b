#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Tells whether another instance of the same program is running, through a
// lock file in the user's runtime folder that lives as long as this object.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &programName);

    // True when an earlier instance holds the lock.
    bool anotherInstanceRuns();

    static QString lockPath(const QString &programName);

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
};

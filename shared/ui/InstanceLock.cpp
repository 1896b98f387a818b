#include "InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

InstanceLock::InstanceLock(const QString &programName)
    : m_name(programName)
{ }

QString InstanceLock::lockPath(const QString &programName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(folder);
    return folder + u'/' + programName + QStringLiteral(".lock");
}

bool InstanceLock::anotherInstanceRuns()
{
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockPath(m_name));
        m_lock->setStaleLockTime(0); // a crashed instance is found by its dead process id
        if (!m_lock->tryLock(0)) {
            // An unwritable folder gives no answer; run rather than refuse to start.
            return m_lock->error() == QLockFile::LockFailedError;
        }
    }
    return false;
}

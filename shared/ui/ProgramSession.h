#pragma once

#include "InstanceLock.h"
#include "QtPrompts.h"

#include <QString>

// What each of our programs sets up around its first window: the page view's
// engine (before the application object exists), the program's names, the real
// dialogs with the program's title, and the lock that tells of another instance.
class ProgramSession
{
public:
    // Before the QApplication is made.
    static void prepare();

    // After it; programName is the window title of messages without their own.
    explicit ProgramSession(const QString &programName);
    // Closes every window that is left, before the application object goes.
    ~ProgramSession();

    InstanceLock &instanceLock() { return m_lock; }

private:
    QtPrompts m_prompts;
    InstanceLock m_lock;
};

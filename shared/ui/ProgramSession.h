#pragma once

#include "InstanceLock.h"
#include "QtPrompts.h"

#include <QString>
#include <QStringList>

#include <functional>

class CommandLineOptions;

// What each of our programs sets up around its first window: the page view's
// engine (before the application object exists), the program's names, the real
// dialogs with the program's title, and the lock that tells of another instance.
class ProgramSession
{
public:
    // What a program does once its session stands, given the command line after
    // the program's name; it answers the exit status, most often that of
    // QApplication::exec().
    using Body = std::function<int(ProgramSession &session, QStringList arguments)>;

    // A program's whole run, alike for each of ours: answers --help, --version
    // and an unknown option without opening a window; otherwise prepares the
    // page engine, starts early (work that goes on, on threads of its own,
    // while the application is made), makes the application and the session
    // named after the program, and runs body.
    static int run(int argc, char *argv[], const CommandLineOptions &options,
        const std::function<void()> &early, const Body &body);

    // Closes every window that is left, before the application object goes.
    ~ProgramSession();

    InstanceLock &instanceLock() { return m_lock; }

private:
    // programName is the window title of messages without their own.
    explicit ProgramSession(const QString &programName);

    QtPrompts m_prompts;
    InstanceLock m_lock;
};

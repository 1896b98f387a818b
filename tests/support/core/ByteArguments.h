#pragma once

#include <QByteArray>
#include <QList>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// Runs a program with arguments as bytes, as a shell passes them: a name that
// is no UTF-8 reaches it as it is, which QProcess's text arguments cannot do.
// Its exit status, or -1; what it wrote on standard error into *errors.
inline int runWithByteArguments(
    const QByteArray &program, const QList<QByteArray> &arguments, QByteArray *errors)
{
    QList<QByteArray> all {program};
    all += arguments;
    QList<char *> argv;
    for (QByteArray &a : all)
        argv.append(a.data());
    argv.append(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t pid = 0;
    const int spawned
        = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        errors->append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

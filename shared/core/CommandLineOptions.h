#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The options every program of ours answers before it opens a window: --help
// and --version, and a clear word on an option it does not know. Anything
// else is left to the program (the player takes its whole command line as a
// project path).
class CommandLineOptions
{
public:
    // usage: the lines printed by --help after the program's own name; flags:
    // the program's own switches (such as "--kiosk"), known and so not refused.
    CommandLineOptions(const QString &program, const QString &usage, const QStringList &flags = {});

    // Nothing when the program is to go on; otherwise the exit status, after
    // printing the answer on out (help, version) or err (an unknown option).
    std::optional<int> handle(const QStringList &arguments, QString *out, QString *err) const;
    // handle() on main()'s arguments, printing the answer on stdout or stderr.
    std::optional<int> handle(int argc, char *argv[]) const;

    // Takes the program's own switches off the front of the arguments and
    // returns them; what is left is the program's (a project path). A whole
    // command line that names a file is left alone, like an option-named file.
    QStringList takeFlags(QStringList &arguments) const;

    // The program's name, as --version prints it ("Orvaplay").
    const QString &program() const { return m_program; }

    static QString version();

private:
    QString m_program;
    QString m_usage;
    QStringList m_flags;
};

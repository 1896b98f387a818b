/*
 * Answers the common options before the program does its own work. The handle() for main() decodes
 * the arguments and passes them to the other one, which returns an exit status, or nothing when
 * the program is to go on. takeFlags() strips the known switches from the front. For switches and
 * unknown options, the arguments joined by spaces are first tried as one file name, so an unquoted
 * path with spaces still works.
 */
#include "CommandLineOptions.h"

#include <QFileInfo>
#include <cstdio>

CommandLineOptions::CommandLineOptions(
    const QString &program, const QString &usage, const QStringList &flags)
    : m_program(program)
    , m_usage(usage)
    , m_flags(flags)
{ }

QString CommandLineOptions::version()
{
    return QStringLiteral(ORVANTA_VERSION);
}

std::optional<int> CommandLineOptions::handle(
    const QStringList &arguments, QString *out, QString *err) const
{
    if (arguments.isEmpty())
        return std::nullopt;
    const QString first = arguments.constFirst();
    // Answered only when alone; with more arguments "--help" is checked like any other option.
    if (arguments.size() == 1 && (first == u"--help" || first == u"-h")) {
        *out = m_usage;
        return 0;
    }
    if (arguments.size() == 1 && first == u"--version") {
        *out = QStringLiteral("%1 %2\n").arg(m_program, version());
        return 0;
    }
    // A file may be named like an option; only a name that is no file is refused.
    if (first.startsWith(u"--") && !m_flags.contains(first)
        && !QFileInfo::exists(arguments.join(u' '))) {
        *err = QStringLiteral("%1: unknown option '%2'\nTry '%1 --help' for more information.\n")
                   .arg(m_program.toLower(), first);
        return 2;
    }
    return std::nullopt;
}

QStringList CommandLineOptions::takeFlags(QStringList &arguments) const
{
    QStringList taken;
    // The file test is repeated on what remains after each switch taken.
    while (!arguments.isEmpty() && m_flags.contains(arguments.constFirst())
        && !QFileInfo::exists(arguments.join(u' ')))
        taken << arguments.takeFirst();
    return taken;
}

std::optional<int> CommandLineOptions::handle(int argc, char *argv[]) const
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString out;
    QString err;
    const auto status = handle(arguments, &out, &err);
    std::fputs(qPrintable(out), stdout);
    std::fputs(qPrintable(err), stderr);
    return status;
}

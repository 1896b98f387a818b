/*
 * Recognises a command line that asks for a web export, takes the folder and the project from it
 * and runs the export to its end. matches() only answers yes or no; run() reads argv again, lets
 * parse() split it, and then sets up signals, session and application in that order before
 * WebExport does the work. Messages and progress go to standard error. The exit status is 2 for
 * arguments that do not fit, 1 for an export that failed and 0 for one that is done.
 */
#include "WebExportCommand.h"

#include "ExportSession.h"
#include "ExportTarget.h"
#include "ProjectAlias.h"
#include "SpeechEngine.h"
#include "StopRequest.h"
#include "WebExport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace WebExportCommand {

const char *usage()
{
    return "      --export-web FOLDER PROJECT\n"
           "                 write the show as a web page: FOLDER/index.html and what it\n"
           "                 needs beside it, which play in any current browser from the\n"
           "                 disk; FOLDER must be new, empty or an earlier export\n";
}

// Without a "--", indexOf() gives -1 and mid() takes the whole list; with one, the option counts
// only before it. The file check joins all arguments with spaces, so an existing file called
// "--export-web a b" makes the answer no.
bool matches(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A project file named like the option is the player's, as any other.
    return arguments.mid(0, arguments.indexOf(QStringLiteral("--"))).contains(QLatin1String(Option))
        && !QFileInfo::exists(arguments.join(u' '));
}

std::optional<Names> parse(const QStringList &arguments, QString *error)
{
    QStringList names;
    // The position of each name in arguments, kept in step with names.
    QList<int> at;
    bool options = true;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (options && a == u"--") {
            // From here on a name may itself begin with two dashes.
            options = false;
        } else if (options && a == QLatin1String(Option)) {
            continue;
        } else if (options && a.startsWith(u"--")) {
            // Cut at the "=", so "--export-video=x" is recognised and reported without its value.
            const QString name = a.section(u'=', 0, 0);
            *error = name == u"--export-video"
                ? QStringLiteral("A web page and a video are made one at a time: give either "
                                 "--export-web or --export-video.")
                : QStringLiteral("The option \"%1\" is not known with %2.")
                      .arg(name, QLatin1String(Option));
            return std::nullopt;
        } else {
            names << a;
            at << i;
        }
    }
    if (names.size() != 2) {
        *error = QStringLiteral("--export-web needs a folder and a project, %1 given: "
                                "orvaplay --export-web FOLDER PROJECT")
                     .arg(names.size() < 2 ? QStringLiteral("only %1").arg(names.size())
                                           : QString::number(names.size()));
        return std::nullopt;
    }
    // The position counts from after the program's name, so argv has it one further on: for
    // "orvaplay --export-web out show" it is 2, and the project is argv[3].
    return Names {names[0], names[1], at[1]};
}

int run(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString why;
    const auto names = parse(arguments, &why);
    if (!names) {
        std::fprintf(
            stderr, "orvaplay: %s\nTry 'orvaplay --help' for more information.\n", qPrintable(why));
        return 2;
    }
    // Ctrl+C, or the player's Cancel (SIGTERM), ends the export at once,
    // leaving nothing behind.
    StopRequest::instance().catchSignals();
    // The pages are read in an offscreen page view, so the export runs
    // without a display too.
    ExportSession::prepare();
    SpeechEngine::instance();
    // Qt is shown the program's name alone, so it takes none of the export's arguments for its
    // own. It keeps a reference to this count, which must live as long as app.
    int appArgc = 1;
    QApplication app(appArgc, argv);
    ExportSession::nameProgram();

    const QString folder = names->folder;
    // By its bytes: a name that is no UTF-8 is found too.
    const ProjectAlias alias {QByteArray(argv[names->projectArgument + 1])};
    const QString project = alias.path();
    WebExport exporter;
    exporter.onProgress = [](const WebExport::Progress &p) {
        std::fprintf(stderr, "%3d %% %s\n", p.percent, qPrintable(p.step));
    };
    exporter.isCancelled = &StopRequest::isRequested;
    exporter.onWarning = [](const QString &warning) {
        std::fprintf(stderr, "orvaplay: %s\n", qPrintable(warning));
    };
    QString error;
    if (!exporter.run(project, folder, &error)) {
        std::fprintf(stderr, "orvaplay: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "The show is in %s\n",
        qPrintable(QDir::toNativeSeparators(
            ExportTarget::realPath(folder) + QStringLiteral("/index.html"))));
    return 0;
}

} // namespace WebExportCommand

/*
 * Runs an export from the command line and turns its result into an exit status. run() parses the
 * arguments before anything is set up, prepares signals, session and speech, creates the
 * application, and then calls exportVideo() or exportWebPage(). Both report through tell(), and
 * hand their error back to run(), which prints it. The order inside run() matters, because several
 * steps must come before the QApplication.
 */
#include "ExportCommand.h"

#include "ExportLine.h"
#include "ExportSession.h"
#include "ExportTarget.h"
#include "ProjectAlias.h"
#include "SpeechEngine.h"
#include "StopRequest.h"
#include "VideoCommandLine.h"
#include "VideoExport.h"
#include "WebCommandLine.h"
#include "WebExport.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// Leaves out the program's own name and decodes by the locale.
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Flushed line by line, so a parent process that reads the pipe sees progress as it happens.
void tell(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

// The project by the bytes it was given in: a name that is no UTF-8 is found too.
QByteArray projectBytes(int argc, char *argv[], const QString &project)
{
    // Compares decoded forms but returns the original bytes. The search runs from the end, so the
    // last match wins; if no argument matches, the name is encoded again.
    for (int i = argc - 1; i > 0; --i) {
        if (QFile::decodeName(argv[i]) == project)
            return QByteArray(argv[i]);
    }
    return QFile::encodeName(project);
}

// `error` is written only on failure.
bool exportVideo(VideoExport::Settings settings, QString *error)
{
    VideoExport video;
    if (!video.run(settings, &tell, StopRequest::flag())) {
        *error = video.errorString();
        return false;
    }
    if (!video.captionsPath().isEmpty())
        tell(ExportCommand::tr("Its captions are in \"%1\".").arg(video.captionsPath()));
    // Must stay the last line told: VideoExportJob takes the last line of a successful run as its
    // closing message.
    tell(VideoCommandLine::madeLine(settings.output, video.durationMs()));
    return true;
}

bool exportWebPage(const QString &folder, const QString &project, QString *error)
{
    WebExport exporter;
    // The callbacks are set before run(), which does the whole export before it returns.
    exporter.onProgress
        = [](const WebExport::Progress &p) { tell(ExportLine::progress(p.step, p.percent)); };
    exporter.onWarning = [](const QString &warning) { tell(ExportLine::message(warning)); };
    exporter.isCancelled = &StopRequest::isRequested;
    if (!exporter.run(project, folder, error))
        return false;
    tell(QStringLiteral("The show is in %1")
             .arg(QDir::toNativeSeparators(
                 ExportTarget::realPath(folder) + QStringLiteral("/index.html"))));
    return true;
}

} // namespace

bool ExportCommand::matches(int argc, char *argv[])
{
    const QStringList arguments = argumentsOf(argc, argv);
    return WebCommandLine::asksForWebPage(arguments) || VideoCommandLine::asksForVideo(arguments);
}

QString ExportCommand::help()
{
    return VideoCommandLine::help() + QString::fromLatin1(WebCommandLine::usage());
}

int ExportCommand::run(int argc, char *argv[])
{
    const QStringList arguments = argumentsOf(argc, argv);
    // A command line that asks for both kinds is treated as a web page export.
    const bool web = WebCommandLine::asksForWebPage(arguments);
    QString error;
    std::optional<WebCommandLine::Names> page;
    std::optional<VideoExport::Settings> video;
    if (web)
        page = WebCommandLine::parse(arguments, &error);
    else
        video = VideoCommandLine::parse(arguments, &error);
    // Just one parser has run, so both are empty only when it refused the arguments. Returning
    // here leaves signals and the application untouched.
    if (!page && !video) {
        std::fprintf(stderr, "%s\nTry 'orvaplay --help' for more information.\n",
            qPrintable(ExportLine::message(error)));
        return 2;
    }

    // Ctrl+C, or the player's Cancel (SIGTERM), ends the export at once,
    // leaving nothing behind.
    StopRequest::instance().catchSignals();
    // No window shows and no sound plays; the pages are read in an offscreen
    // page view, so the export runs without a display too.
    ExportSession::prepare();
    // espeak-ng reads its voices on its own thread while the application is made.
    SpeechEngine::instance();
    // Qt is shown only the program name, so it does not take the export's options for its own or
    // remove them from argv, which projectBytes() still reads below. QApplication keeps a
    // reference to the count, so the variable must outlive it.
    int appArgc = 1;
    QApplication app(appArgc, argv);
    ExportSession::nameProgram();

    // Declared outside both branches so that it lives until the export has ended; the exporters
    // are given its path, not the user's.
    const ProjectAlias alias(projectBytes(argc, argv, web ? page->project : video->project));
    bool made = false;
    if (web) {
        made = exportWebPage(page->folder, alias.path(), &error);
    } else {
        video->project = alias.path();
        made = exportVideo(*video, &error);
    }
    if (!made) {
        tell(ExportLine::message(error));
        return 1;
    }
    return 0;
}

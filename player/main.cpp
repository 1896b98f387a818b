#include "CommandLineOptions.h"
#include "ExportSession.h"
#include "Forms.h"
#include "Module1.h"
#include "ProgramSession.h"
#include "ProjectAlias.h"
#include "SpeechEngine.h"
#include "StopRequest.h"
#include "VideoCommandLine.h"
#include "VideoExport.h"
#include "WebExportCommand.h"
#include "frmMain.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// orvaplay --export-video OUT PROJECT: made off screen, told on standard error.
int exportVideo(int argc, char *argv[])
{
    // Ended from outside (the player's Cancel, Ctrl+C): stopped at once,
    // nothing left behind.
    StopRequest::instance().catchSignals();
    // No sound is played.
    ExportSession::prepare();
    QApplication app(argc, argv);
    ExportSession::nameProgram();
    QString error;
    auto settings = VideoCommandLine::parse(app.arguments().mid(1), &error);
    if (!settings) {
        std::fprintf(stderr, "orvaplay: %s\nTry 'orvaplay --help' for more information.\n",
            qPrintable(error));
        return 2;
    }
    // The project by the bytes it was given in: a name that is no UTF-8 is found too.
    std::optional<ProjectAlias> alias;
    for (int i = 1; i < argc && !alias; ++i) {
        if (QFile::decodeName(argv[i]) == settings->project) {
            alias.emplace(QByteArray(argv[i]));
            settings->project = alias->path();
        }
    }
    VideoExport video;
    const bool made = video.run(
        *settings,
        [](const QString &line) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
            std::fflush(stderr);
        },
        StopRequest::flag());
    if (!made) {
        std::fprintf(stderr, "orvaplay: %s\n", qPrintable(video.errorString()));
        return 1;
    }
    if (!video.captionsPath().isEmpty())
        std::fprintf(stderr, "%s\n",
            qPrintable(QObject::tr("Its captions are in \"%1\".").arg(video.captionsPath())));
    std::fprintf(stderr, "%s\n",
        qPrintable(VideoCommandLine::madeLine(settings->output, video.durationMs())));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (WebExportCommand::matches(argc, argv))
        return WebExportCommand::run(argc, argv);
    const QString kiosk = QStringLiteral("--kiosk");
    const CommandLineOptions options(QStringLiteral("Orvaplay"),
        QStringLiteral("Usage: orvaplay [--kiosk] [PROJECT]\n"
                       "       orvaplay --export-video OUT PROJECT [--size WxH] [--quality Q]\n"
                       "                [--captions file|burn]\n"
                       "       orvaplay --export-web FOLDER PROJECT\n"
                       "Shows an Orvanta presentation full screen: its pages, music, start video\n"
                       "and the talking agent that reads each page aloud. Without a project, asks\n"
                       "for one. The rest of the command line is the project file's path.\n\n"
                       "      --kiosk    show it unattended: every page is read aloud and the\n"
                       "                 next follows, round and round, until a key or a click\n")
            + VideoCommandLine::help() + QString::fromLatin1(WebExportCommand::usage())
            + QStringLiteral("  -h, --help     show this help and end\n"
                             "      --version  show the version and end\n"),
        {kiosk, QLatin1String(VideoCommandLine::Option), QStringLiteral("--size"),
            QStringLiteral("--quality"), QStringLiteral("--captions")});
    if (const auto status = options.handle(argc, argv))
        return *status;
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    if (VideoCommandLine::asksForVideo(given))
        return exportVideo(argc, argv);

    // Raster windows throughout: the start video's output then paints its frames
    // itself. Given an OpenGL surface beside the page engine's software scene
    // graph, it now and then shows its first frame only seconds late, or never.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    // espeak-ng reads its voices on its own thread while the windows are made.
    return ProgramSession::run(argc, argv, options, &SpeechEngine::instance,
        [&](ProgramSession &session, QStringList arguments) {
            const bool unattended = options.takeFlags(arguments).contains(kiosk);
            if (Module1::StartPlayer(arguments, session.instanceLock()) == Module1::Start::Ended)
                return 0;
            if (unattended)
                Forms::main()->startKiosk();
            return QApplication::exec();
        });
}

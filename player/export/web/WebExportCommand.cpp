#include "WebExportCommand.h"

#include "ExportSession.h"
#include "ProjectAlias.h"
#include "SpeechEngine.h"
#include "WebExport.h"

#include <QApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Ctrl+C, or the player's Cancel (SIGTERM), ends the export at its next step,
// leaving nothing behind.
volatile std::sig_atomic_t stopAsked = 0;

void askToStop(int)
{
    stopAsked = 1;
}

} // namespace

namespace WebExportCommand {

const char *usage()
{
    return "      --export-web FOLDER PROJECT\n"
           "                 write the show as a web page: FOLDER/index.html and what it\n"
           "                 needs beside it, which play in any current browser from the\n"
           "                 disk; FOLDER must be new, empty or an earlier export\n";
}

bool matches(int argc, char *argv[])
{
    return argc > 1 && std::strcmp(argv[1], Option) == 0;
}

int run(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("orvaplay: --export-web needs a folder and a project: "
                   "orvaplay --export-web FOLDER PROJECT\n",
            stderr);
        return 2;
    }
    // The pages are read in an offscreen page view, so the export runs
    // without a display too.
    ExportSession::prepare();
    SpeechEngine::instance();
    int appArgc = 1;
    QApplication app(appArgc, argv);
    ExportSession::nameProgram();

    const QString folder = QString::fromLocal8Bit(argv[2]);
    // By its bytes: a name that is no UTF-8 is found too.
    const ProjectAlias alias {QByteArray(argv[3])};
    const QString project = alias.path();
    WebExport exporter;
    exporter.onProgress = [](const WebExport::Progress &p) {
        std::fprintf(stderr, "%3d %% %s\n", p.percent, qPrintable(p.step));
    };
    std::signal(SIGTERM, askToStop);
    std::signal(SIGINT, askToStop);
    exporter.isCancelled = [] { return stopAsked != 0; };
    exporter.onWarning = [](const QString &warning) {
        std::fprintf(stderr, "orvaplay: %s\n", qPrintable(warning));
    };
    QString error;
    if (!exporter.run(project, folder, &error)) {
        std::fprintf(stderr, "orvaplay: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "The show is in %s\n",
        qPrintable(
            QDir::toNativeSeparators(QDir(folder).absoluteFilePath(QStringLiteral("index.html")))));
    return 0;
}

} // namespace WebExportCommand

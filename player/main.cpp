#include "CommandLineOptions.h"
#include "ExportCommand.h"
#include "Forms.h"
#include "Module1.h"
#include "ProgramSession.h"
#include "SpeechEngine.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A video or a web page made from the command line, with no window.
    if (ExportCommand::matches(argc, argv))
        return ExportCommand::run(argc, argv);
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
            + ExportCommand::help()
            + QStringLiteral("  -h, --help     show this help and end\n"
                             "      --version  show the version and end\n"),
        {kiosk});
    if (const auto status = options.handle(argc, argv))
        return *status;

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

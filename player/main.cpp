#include "CommandLineOptions.h"
#include "Forms.h"
#include "Module1.h"
#include "ProgramSession.h"
#include "SpeechEngine.h"
#include "WebExportCommand.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (WebExportCommand::matches(argc, argv))
        return WebExportCommand::run(argc, argv);
    const QString kiosk = QStringLiteral("--kiosk");
    const CommandLineOptions options(QStringLiteral("Orvaplay"),
        QStringLiteral("Usage: orvaplay [--kiosk] [PROJECT]\n"
                       "       orvaplay --export-web FOLDER PROJECT\n"
                       "Shows an Orvanta presentation full screen: its pages, music, start video\n"
                       "and the talking agent that reads each page aloud. Without a project, asks\n"
                       "for one. The rest of the command line is the project file's path.\n\n"
                       "      --kiosk    show it unattended: every page is read aloud and the\n"
                       "                 next follows, round and round, until a key or a click\n")
            + QString::fromLatin1(WebExportCommand::usage())
            + QStringLiteral("  -h, --help     show this help and end\n"
                             "      --version  show the version and end\n"),
        {kiosk});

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

#include "CommandLineOptions.h"
#include "Module1.h"
#include "ProgramSession.h"
#include "SpeechEngine.h"
#include "StartupTrace.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    const CommandLineOptions options(QStringLiteral("Orvaplay"),
        QStringLiteral("Usage: orvaplay [PROJECT]\n"
                       "Shows an Orvanta presentation full screen: its pages, music, start video\n"
                       "and the talking agent that reads each page aloud. Without a project, asks\n"
                       "for one. The whole command line is the project file's path.\n\n"
                       "  -h, --help     show this help and end\n"
                       "      --version  show the version and end\n"));
    if (const auto status = options.handle(argc, argv))
        return *status;

    ProgramSession::prepare();
    // espeak-ng reads its voices on its own thread while the windows are made.
    SpeechEngine::instance();
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    ProgramSession session(QStringLiteral("Orvaplay"));

    if (Module1::StartPlayer(app.arguments().mid(1), session.instanceLock())
        == Module1::Start::Ended)
        return 0;
    return app.exec();
}

#include "CommandLineOptions.h"
#include "Module1.h"
#include "ProgramSession.h"
#include "SpeechEngine.h"
#include "StartupTrace.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    const CommandLineOptions options(QStringLiteral("Orvanta"),
        QStringLiteral("Usage: orvanta\n"
                       "Makes multimedia presentations, data shows and science projects in four\n"
                       "steps, and opens saved ones for editing or plays them in Orvaplay.\n\n"
                       "  -h, --help     show this help and end\n"
                       "      --version  show the version and end\n"));
    if (const auto status = options.handle(argc, argv))
        return *status;

    ProgramSession::prepare();
    // espeak-ng reads its voices on its own thread while the windows are made.
    SpeechEngine::instance();
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    ProgramSession session(QStringLiteral("Orvanta"));
    // Closing a wizard step hides it; only the start window ends the program.
    app.setQuitOnLastWindowClosed(false);

    if (Module1::StartProgram(session.instanceLock()) == Module1::Start::Ended)
        return 0;
    return app.exec();
}

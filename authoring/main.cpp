#include "CommandLineOptions.h"
#include "Module1.h"
#include "ProgramSession.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineOptions options(QStringLiteral("Orvanta"),
        QStringLiteral("Usage: orvanta\n"
                       "Makes multimedia presentations, data shows and science projects in four\n"
                       "steps, and opens saved ones for editing or plays them in Orvaplay.\n\n"
                       "  -h, --help     show this help and end\n"
                       "      --version  show the version and end\n"));
    QString out;
    QString err;
    if (const auto status = options.handle(arguments, &out, &err)) {
        std::fputs(qPrintable(out), stdout);
        std::fputs(qPrintable(err), stderr);
        return *status;
    }

    ProgramSession::prepare();
    QApplication app(argc, argv);
    ProgramSession session(QStringLiteral("Orvanta"));
    // Closing a wizard step hides it; only the start window ends the program.
    app.setQuitOnLastWindowClosed(false);

    if (Module1::StartProgram(session.instanceLock()) == Module1::Start::Ended)
        return 0;
    return app.exec();
}

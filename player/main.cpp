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
    const CommandLineOptions options(QStringLiteral("Orvaplay"),
        QStringLiteral("Usage: orvaplay [PROJECT]\n"
                       "Shows an Orvanta presentation full screen: its pages, music, start video\n"
                       "and the talking agent that reads each page aloud. Without a project, asks\n"
                       "for one. The whole command line is the project file's path.\n\n"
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
    ProgramSession session(QStringLiteral("Orvaplay"));

    if (Module1::StartPlayer(app.arguments().mid(1), session.instanceLock())
        == Module1::Start::Ended)
        return 0;
    return app.exec();
}

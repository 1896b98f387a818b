#include "Module1.h"
#include "ProgramSession.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ProgramSession::prepare();
    QApplication app(argc, argv);
    ProgramSession session(QStringLiteral("Orvanta"));
    // Closing a wizard step hides it; only the start window ends the program.
    app.setQuitOnLastWindowClosed(false);

    if (Module1::StartProgram(session.instanceLock()) == Module1::Start::Ended)
        return 0;
    return app.exec();
}

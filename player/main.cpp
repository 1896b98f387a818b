#include "Module1.h"
#include "ProgramSession.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ProgramSession::prepare();
    QApplication app(argc, argv);
    ProgramSession session(QStringLiteral("Orvaplay"));

    if (Module1::StartPlayer(app.arguments().mid(1), session.instanceLock())
        == Module1::Start::Ended)
        return 0;
    return app.exec();
}

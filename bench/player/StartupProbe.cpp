// Orvaplay as shipped, ending once its welcome page has loaded: the start-up
// a presenter waits through, measured as a whole process.
#include "player/Forms.h"
#include "InstanceLock.h"
#include "player/Module1.h"
#include "PageView.h"
#include "QtPrompts.h"
#include "WebEngineSetup.h"
#include "player/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    WebEngineSetup::prepare();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvaplay"));
    QtPrompts prompts(QStringLiteral("Orvaplay"));
    Prompts::install(&prompts);
    InstanceLock lock(QStringLiteral("OrvaplayBench"));
    if (Module1::StartPlayer(app.arguments().mid(1), lock) == Module1::Start::Ended)
        return 1;
    QObject::connect(Forms::main()->WB, &QWebEngineView::loadFinished, &app,
        [](bool ok) { QCoreApplication::exit(ok ? 0 : 2); });
    return app.exec();
}

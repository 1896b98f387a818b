#include "InstanceLock.h"
#include "Module1.h"
#include "QtPrompts.h"
#include "WebEngineSetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    WebEngineSetup::prepare();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvaplay"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));

    QtPrompts prompts(QStringLiteral("Orvaplay"));
    Prompts::install(&prompts);
    InstanceLock instanceLock(QStringLiteral("Orvaplay"));

    if (Module1::StartPlayer(app.arguments().mid(1), instanceLock) == Module1::Start::Ended)
        return 0;
    return app.exec();
}

/*
 * Prepares a process for drawing pages without a screen: the environment comes first, because Qt
 * picks its platform plugin while the application object is being made, and the names follow.
 */
#include "ExportSession.h"

#include "WebEngineSetup.h"

#include <QApplication>
#include <QLoggingCategory>

namespace ExportSession {

void prepare()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Said so, no OpenGL is looked for.
    qputenv("QT_QUICK_BACKEND", "software");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    WebEngineSetup::prepare();
}

void nameProgram()
{
    QApplication::setApplicationName(QStringLiteral("Orvaplay"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
}

} // namespace ExportSession

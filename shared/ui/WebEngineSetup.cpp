#include "WebEngineSetup.h"

#include <QCoreApplication>
#include <unistd.h>

namespace WebEngineSetup {

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Only root needs this; ordinary users keep Chromium's sandbox.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace WebEngineSetup

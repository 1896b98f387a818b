#include "WebEngineSetup.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <unistd.h>

namespace WebEngineSetup {

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The page view is a Qt Quick scene. Drawn through OpenGL, it makes its
    // window compose every frame whole: each mouth frame, moved mark or music
    // bar step costs a full window of pixels, most of a core with software
    // OpenGL. Qt Quick's own software renderer keeps the window a plain raster
    // one that sends the screen only the pixels that changed; the page's pixels
    // are the same, as Chromium draws them in software either way.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Only root needs this; ordinary users keep Chromium's sandbox.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace WebEngineSetup

// The least a program can do to show the same page: one QWebEngineView, with
// the marks the player's start-up trace has for the same moments.
#include "FirstPaintMark.h"
#include "StartupTrace.h"

#include <QApplication>
#include <QScreen>
#include <QWebEngineView>
#include <unistd.h>

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    if (argc < 2)
        return 1;
    QWebEngineView view;
    StartupTrace::mark("view made");
    FirstPaintMark::watch(&view, "window shown");
    QObject::connect(&view, &QWebEngineView::loadFinished, &app,
        [] { StartupTrace::mark("page loaded"); });
    // Sized to the screen first, as the player's windows are: without a window
    // manager a maximised view of the default size is never mapped, as Qt makes
    // its native window afresh on show.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        view.setGeometry(screen->availableGeometry());
    view.showMaximized();
    view.setUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}

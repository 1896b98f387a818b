// The least a program can do to show the same page: one QWebEngineView.
#include <QApplication>
#include <QWebEngineView>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    if (argc < 2)
        return 1;
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app,
        [](bool ok) { QCoreApplication::exit(ok ? 0 : 2); });
    view.showMaximized();
    view.setUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}

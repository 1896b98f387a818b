// The least a program can do to show a video's first frame full screen: one
// QMediaPlayer on one QVideoWidget.
#include "StartupTrace.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    if (argc < 2)
        return 1;
    QVideoWidget view;
    QMediaPlayer player;
    player.setVideoOutput(&view);
    QObject::connect(view.videoSink(), &QVideoSink::videoFrameChanged, &app,
        [] { StartupTrace::mark("first frame"); }, Qt::SingleShotConnection);
    player.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.showFullScreen();
    player.play();
    return app.exec();
}

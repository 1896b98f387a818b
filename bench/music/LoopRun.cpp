// Plays a sound file a number of times as the player's background music does,
// and ends once the last play is over. bench/music records what is heard.
#include "LoopingMusic.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_music_loop FILE PLAYS\n");
        return 2;
    }
    LoopingMusic music;
    bool played = false;
    QObject::connect(
        &music, &MediaEngine::playbackStateChanged, &app, [&](QMediaPlayer::PlaybackState state) {
            if (state == QMediaPlayer::PlayingState)
                played = true;
            else if (state == QMediaPlayer::StoppedState && played)
                app.quit();
        });
    QObject::connect(&music, &MediaEngine::failed, &app, [&](const QString &why) {
        std::fprintf(stderr, "cannot play: %s\n", qPrintable(why));
        app.exit(1);
    });
    music.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    music.setLoops(QString::fromLocal8Bit(argv[2]).toInt());
    music.play();
    QTimer::singleShot(120000, &app, [&] { app.exit(3); });
    return app.exec();
}

#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

// What a media control bar asks of the player behind it: a source played a
// number of times, its position and volume, and word of a file that cannot
// be played. The states are QMediaPlayer's.
class MediaEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Playing starts with play(); "" unloads.
    virtual void setSource(const QUrl &source) = 0;
    virtual QUrl source() const = 0;
    // How often the source plays; QMediaPlayer::Infinite for ever.
    virtual void setLoops(int plays) = 0;
    virtual int loops() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual QMediaPlayer::PlaybackState playbackState() const = 0;

    // Milliseconds into the play under way.
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual void setPosition(qint64 ms) = 0;

    // 0 .. 1, linear.
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;

signals:
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    // The source cannot be played: damaged, cut short, or no sound in it.
    void failed(const QString &description);
};

#pragma once

#include <QByteArray>
#include <QObject>

// Where the player sends the synthesised samples, and how far playback has got.
// Positions count milliseconds of audio heard since restartClock().
class SpeechOutput : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual qint64 bytesFree() const = 0;
    // Returns how many bytes were taken (whole samples).
    virtual qint64 write(const QByteArray &pcm) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Drops everything not yet heard, at once.
    virtual void discard() = 0;
    // A new utterance starts: positions count from here.
    virtual void restartClock() = 0;
    virtual qint64 playedMs() const = 0;
    // Silence to append after an utterance so that all of it gets played.
    virtual qint64 tailBytes() const = 0;
    virtual bool isAudible() const = 0;

signals:
    // The device went away; the player carries on without sound.
    void failed();
};

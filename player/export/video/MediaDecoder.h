#pragma once

#include "MediaPipeline.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>

typedef struct _GstElement GstElement;

// Decodes a media file through GStreamer as fast as it is taken, in the form the
// video encoder takes: pictures stretched to a frame size at a fixed frame
// rate, sound as 48 kHz stereo 16-bit samples. Also turns the speech's
// samples into that sound.
class MediaDecoder
{
    Q_DECLARE_TR_FUNCTIONS(MediaDecoder)

public:
    MediaDecoder() = default;
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder &) = delete;
    MediaDecoder &operator=(const MediaDecoder &) = delete;

    // frameSize empty: the sound alone. False, with errorString(), when the
    // file cannot be played.
    bool open(const QString &path, const QSize &frameSize = QSize(), int framesPerSecond = 25);

    enum class Piece { Frame, Sound, End, Failed };
    // The next decoded piece, in the order they come: a frame or some sound.
    Piece next(QImage *frame, QByteArray *sound);

    QString errorString() const { return m_error; }

    // 16-bit mono samples at `rate` as the encoder's sound.
    static QByteArray fromMono(const QByteArray &samples, int rate);

private:
    void close();

    MediaPipeline m_pipeline; // playbin
    GstElement *m_pictures = nullptr;
    GstElement *m_sound = nullptr;
    QSize m_frameSize;
    QString m_error;
};

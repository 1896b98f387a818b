#pragma once

#include "MediaPipeline.h"
#include "VideoFormat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>

typedef struct _GstElement GstElement;

// Encodes pictures and sound into a video file through GStreamer: frames at
// a fixed rate, the sound as 48 kHz stereo 16-bit samples, both muxed into
// the file open at a descriptor (the muxer seeks back to finish its header).
// Pictures and sound are to be given in step, a frame's worth of sound with
// each frame, so neither side runs ahead of the muxer.
class VideoEncoder
{
    Q_DECLARE_TR_FUNCTIONS(VideoEncoder)

public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    bool open(const VideoFormat &format, const QSize &size, int framesPerSecond, int fd);

    // A frame of the size given to open(), in Format_RGB32.
    bool addFrame(const QImage &frame);
    // Interleaved samples, appended after those given before.
    bool addSound(const QByteArray &samples);

    qint64 frames() const { return m_frames; }
    qint64 soundFrames() const { return m_soundFrames; }

    // Ends both streams and waits until the file is complete.
    bool finish();
    // Stops at once; what was written is left to the caller to remove.
    void stop();

    QString errorString() const { return m_error; }

private:
    bool push(GstElement *source, void *buffer, qint64 maxLevel);

    MediaPipeline m_pipeline;
    // The sources, borrowed from the pipeline; null when none is open.
    GstElement *m_video = nullptr;
    GstElement *m_sound = nullptr;
    QSize m_size;
    int m_fps = 25;
    qint64 m_frames = 0;
    qint64 m_soundFrames = 0;
    QString m_error;
};

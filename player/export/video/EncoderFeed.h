#pragma once

#include "FrameComposer.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class VideoEncoder;

// Gives the main window's frames to the encoder from a thread of its own:
// each frame drawn there from its look and handed over with its sound, in
// order, while the caller goes on to the pictures of the frames after it.
// Up to four seconds of frames wait, enough to even out the pages' slower
// stretches against the encoder's, and pictures of pages up to a bound:
// memory stays flat however long the show. The encoder and the composer's
// drawing belong to it from the first frame given until it has drained or gone.
class EncoderFeed
{
public:
    EncoderFeed(FrameComposer &frames, VideoEncoder &encoder, int framesPerSecond);
    // Stops at once; what waits is dropped.
    ~EncoderFeed();
    EncoderFeed(const EncoderFeed &) = delete;
    EncoderFeed &operator=(const EncoderFeed &) = delete;

    // Waits while the feed is full. False once the encoder has failed: its
    // errorString() then tells why.
    bool add(FrameComposer::Look look, QByteArray sound);
    // Waits until every frame given has gone to the encoder.
    bool drain();

private:
    static constexpr int MostSeconds = 4;
    static constexpr qint64 MostPictureBytes = 24 << 20;

    struct Frame
    {
        FrameComposer::Look look;
        QByteArray sound;
        qint64 pictureBytes;
    };
    void run();

    FrameComposer &m_frames;
    VideoEncoder &m_encoder;
    const size_t m_most;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Frame> m_waiting;
    qint64 m_pictureBytes = 0;
    qint64 m_lastPage = 0;
    bool m_busy = false;
    bool m_failed = false;
    bool m_ending = false;
    std::thread m_thread;
};

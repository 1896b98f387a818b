/*
 * Passes frames through a bounded queue to one worker thread, which draws each look and gives the
 * picture and then the sound to the encoder. add() waits while the queue is full, and drain()
 * until it is empty and the last frame handed over. One lock guards the queue, counts and flags,
 * and one condition variable serves every wait, hence notify_all(). A failure ends the worker, and
 * add() and drain() return false from then on.
 */
#include "EncoderFeed.h"

#include "VideoEncoder.h"

// The thread starts here, so m_thread has to stay the last member: run() uses the lock, queue and
// flags at once.
EncoderFeed::EncoderFeed(FrameComposer &frames, VideoEncoder &encoder, int framesPerSecond)
    : m_frames(frames)
    , m_encoder(encoder)
    , m_most(size_t(std::max(1, MostSeconds * framesPerSecond)))
    , m_thread([this] { run(); })
{ }

EncoderFeed::~EncoderFeed()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ending = true;
        m_waiting.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

bool EncoderFeed::add(FrameComposer::Look look, QByteArray sound)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // A page's picture mostly stays for many frames: it counts with the
    // first of them.
    const qint64 pictureBytes
        = look.page.cacheKey() == m_lastPage ? 0 : qint64(look.page.sizeInBytes());
    // An empty queue takes a picture of any size; one larger than MostPictureBytes would otherwise
    // wait for ever.
    m_changed.wait(hold, [&] {
        return m_failed || m_waiting.empty()
            || (m_waiting.size() < m_most && m_pictureBytes + pictureBytes <= MostPictureBytes);
    });
    if (m_failed)
        return false;
    m_lastPage = look.page.cacheKey();
    m_pictureBytes += pictureBytes;
    m_waiting.push_back({std::move(look), std::move(sound), pictureBytes});
    hold.unlock();
    m_changed.notify_all();
    return true;
}

bool EncoderFeed::drain()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_failed || (m_waiting.empty() && !m_busy); });
    return !m_failed;
}

void EncoderFeed::run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_ending || !m_waiting.empty(); });
        if (m_ending)
            return;
        Frame next = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_pictureBytes -= next.pictureBytes;
        // Set before the lock is let go: the queue may now be empty while this frame is still
        // being drawn, and drain() must not return yet.
        m_busy = true;
        hold.unlock();
        m_changed.notify_all();
        const bool given
            = m_encoder.addFrame(m_frames.draw(next.look)) && m_encoder.addSound(next.sound);
        hold.lock();
        m_busy = false;
        m_failed = !given;
        m_changed.notify_all();
        if (m_failed)
            return;
    }
}

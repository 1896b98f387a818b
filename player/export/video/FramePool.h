#pragma once

#include <QImage>
#include <QSize>

#include <memory>

// Pictures of one size whose pixels are used again: a picture handed out
// comes back once its last copy has gone, on whichever thread that is. The
// encoder holds a few frames at a time, so a few buffers serve a whole show;
// made and freed anew at every frame, they would stay with the process
// instead, as the heap keeps what is freed on another thread.
class FramePool
{
public:
    FramePool(const QSize &size, QImage::Format format);
    ~FramePool();
    FramePool(const FramePool &) = delete;
    FramePool &operator=(const FramePool &) = delete;

    // A picture of the pool's size and format, its pixels as they were left.
    QImage take();

private:
    struct Buffers;
    struct Lent;
    std::shared_ptr<Buffers> m_buffers;
};

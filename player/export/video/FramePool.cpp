/*
 * Lends pixel buffers out as QImages and gets each back through the image's cleanup function.
 * take() uses a free buffer or makes a new one, so there are as many as were ever out at once.
 */
#include "FramePool.h"

#include <mutex>
#include <vector>

// The buffers outlive the pool while pictures made from them are about.
struct FramePool::Buffers
{
    QSize size;
    QImage::Format format;
    qsizetype bytesPerLine;
    std::mutex lock;
    std::vector<std::unique_ptr<uchar[]>> free;
};

struct FramePool::Lent
{
    std::shared_ptr<Buffers> buffers;
    uchar *data;
};

// A line is rounded up to whole words: three pixels of 24 bits make 72 bits, so three words or 12
// bytes.
FramePool::FramePool(const QSize &size, QImage::Format format)
    : m_buffers(std::make_shared<Buffers>())
{
    m_buffers->size = size;
    m_buffers->format = format;
    // Lines of whole 32-bit words, as QImage makes its own.
    m_buffers->bytesPerLine
        = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

FramePool::~FramePool() = default;

QImage FramePool::take()
{
    Buffers &b = *m_buffers;
    std::unique_ptr<uchar[]> data;
    {
        std::lock_guard<std::mutex> hold(b.lock);
        if (!b.free.empty()) {
            data = std::move(b.free.back());
            b.free.pop_back();
        }
    }
    if (!data)
        data.reset(new uchar[size_t(b.bytesPerLine * b.size.height())]);
    // The buffer's ownership passes to the picture here, and back to the free list in the cleanup
    // below.
    auto *lent = new Lent {m_buffers, data.release()};
    return QImage(
        lent->data, b.size.width(), b.size.height(), b.bytesPerLine, b.format,
        [](void *info) {
            auto *back = static_cast<Lent *>(info);
            {
                std::lock_guard<std::mutex> hold(back->buffers->lock);
                back->buffers->free.emplace_back(back->data);
            }
            // Deleted after the lock's scope has closed, as this may release the last hold on
            // Buffers and its mutex with it.
            delete back;
        },
        lent);
}

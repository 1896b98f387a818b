/*
 * Builds a frame in layers: the window with the page in it, the agent, the scaling to the video's
 * size, and the caption last. look() moves the agent's clock on and gathers all that the frame
 * shows, and draw() works from that look, so a later showRow() or setCaption() does not alter a
 * frame already waiting. showRow() has to come before the first look(), which otherwise carries an
 * empty window picture.
 */
#include "FrameComposer.h"

#include "ShowScript.h"

#include <QPainter>

#include <cstring>

// The caption's place is the page view in video pixels: in a window 800 wide and a video 1200 wide
// the scale is 1.5, and a left edge at 200 moves to 300. videoScale() reads m_videoSize and
// m_window, so both have to be declared before m_captions.
FrameComposer::FrameComposer(const ShowScript &script, const QSize &videoSize)
    : m_videoSize(videoSize)
    , m_window(script, WindowPicture::laidOutSize(videoSize))
    , m_pageAt(m_window.pageRect().topLeft())
    , m_agentAt(m_window.agentAt())
    , m_captions(QRectF(QPointF(m_pageAt) * videoScale(),
                     QSizeF(m_window.pageRect().size()) * videoScale())
                     .toRect(),
          videoSize.height())
    , m_pool(m_window.size(), QImage::Format_RGB32)
{
    if (script.showsAgent()) {
        m_agent.emplace(script.agent());
        m_motion.emplace(script.agent());
    }
}

qreal FrameComposer::videoScale() const
{
    return qreal(m_videoSize.width()) / m_window.size().width();
}

void FrameComposer::showRow(int row)
{
    m_windowPicture = m_window.picture(row);
}

FrameComposer::Look FrameComposer::look(
    const QImage &pagePicture, qint64 ms, const MouthShape &mouth)
{
    Look look {m_windowPicture, pagePicture, 0, {}, mouth, m_caption};
    if (m_motion) {
        m_motion->advanceTo(ms);
        look.face = m_motion->face();
        look.eyesTwips = m_motion->eyesTwips();
    }
    return look;
}

bool FrameComposer::sameLook(const Look &a, const Look &b)
{
    // The mouth to the bit: a shape that moved at all is drawn anew.
    const auto same = [](const MouthShape &x, const MouthShape &y) {
        return x.open == y.open && x.width == y.width && x.teeth == y.teeth && x.tongue == y.tongue;
    };
    // Pictures are compared by cacheKey(), not by their pixels: copies of one QImage match, while
    // a picture made anew with the same content counts as different.
    return a.window.cacheKey() == b.window.cacheKey() && a.page.cacheKey() == b.page.cacheKey()
        && a.face == b.face && a.eyesTwips == b.eyesTwips && same(a.mouth, b.mouth)
        && a.caption == b.caption;
}

QImage FrameComposer::draw(const Look &look)
{
    if (m_lastLook && sameLook(*m_lastLook, look))
        return m_lastFrame;
    if (look.window.cacheKey() != m_baseWindow || look.page.cacheKey() != m_basePage) {
        m_baseWindow = look.window.cacheKey();
        m_basePage = look.page.cacheKey();
        // Into the same pixels each time.
        if (m_base.size() != look.window.size() || m_base.format() != look.window.format())
            m_base = QImage(look.window.size(), look.window.format());
        // Assigning the window's picture would share its pixels, and the painter would then have
        // to make a new copy of them. Copying the bytes as one block relies on both pictures
        // having lines of equal length.
        std::memcpy(m_base.bits(), look.window.constBits(), size_t(m_base.sizeInBytes()));
        QPainter painter(&m_base);
        painter.drawImage(m_pageAt, look.page);
    }
    // The agent goes onto a copy, as m_base must stay without it for the next frame. The pool
    // serves only its own size and format; any other picture shares m_base's pixels until a
    // painter detaches it.
    QImage picture = m_base;
    if (m_base.size() == m_window.size() && m_base.format() == QImage::Format_RGB32) {
        picture = m_pool.take();
        std::memcpy(picture.bits(), m_base.constBits(), size_t(m_base.sizeInBytes()));
    }
    if (m_agent) {
        QPainter painter(&picture);
        m_agent->paint(painter, m_agentAt, look.face, look.eyesTwips, look.mouth);
    }
    if (picture.size() != m_videoSize)
        picture = picture.scaled(m_videoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Drawn after the scaling, because m_captions is placed and sized in the video's pixels.
    if (!look.caption.isEmpty()) {
        QPainter painter(&picture);
        m_captions.paint(painter, look.caption);
    }
    m_lastLook = look;
    // Keeping the frame also keeps its pixels from being used again while it may still be returned
    // for an equal look.
    m_lastFrame = picture;
    return picture;
}

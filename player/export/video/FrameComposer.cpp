#include "FrameComposer.h"

#include "ShowScript.h"

#include <QPainter>

FrameComposer::FrameComposer(const ShowScript &script, const QSize &videoSize)
    : m_videoSize(videoSize)
    , m_window(script, WindowPicture::laidOutSize(videoSize))
    , m_captions(QRectF(QPointF(m_window.pageRect().topLeft()) * videoScale(),
                     QSizeF(m_window.pageRect().size()) * videoScale())
                     .toRect(),
          videoSize.height())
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
    m_baseKey = -1;
}

QImage FrameComposer::frame(const QImage &pagePicture, qint64 ms, const MouthShape &mouth)
{
    if (pagePicture.cacheKey() != m_baseKey) {
        m_baseKey = pagePicture.cacheKey();
        m_base = m_windowPicture;
        QPainter painter(&m_base);
        painter.drawImage(m_window.pageRect().topLeft(), pagePicture);
    }
    QImage picture = m_base;
    if (m_agent) {
        m_motion->advanceTo(ms);
        QPainter painter(&picture);
        m_agent->paint(painter, m_window.agentAt(), m_motion->face(), m_motion->eyesTwips(), mouth);
    }
    if (picture.size() != m_videoSize)
        picture = picture.scaled(m_videoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_caption.isEmpty()) {
        QPainter painter(&picture);
        m_captions.paint(painter, m_caption);
    }
    return picture;
}

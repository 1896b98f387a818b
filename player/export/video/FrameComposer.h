#pragma once

#include "AgentMotion.h"
#include "AgentPortrait.h"
#include "CaptionPainter.h"
#include "MouthShape.h"
#include "WindowPicture.h"

#include <QImage>
#include <QSize>
#include <optional>

class ShowScript;

// Puts together one frame of the main window: the window's picture for the
// page shown, the page's picture in the page view's place, and the agent on
// top with its face, eyes and mouth as they are at that moment. The window
// is laid out at its own size and the frame made to the video's.
class FrameComposer
{
public:
    FrameComposer(const ShowScript &script, const QSize &videoSize);

    const WindowPicture &window() const { return m_window; }

    // The page list marks this row (-1: none) from now on.
    void showRow(int row);
    // The caption drawn on the frames from now on; "" for none.
    void setCaption(const QString &text) { m_caption = text; }
    // ms: since the main window opened (the agent's clock).
    QImage frame(const QImage &pagePicture, qint64 ms, const MouthShape &mouth);

private:
    // From the window's pixels to the video's.
    qreal videoScale() const;

    QSize m_videoSize;
    WindowPicture m_window;
    std::optional<AgentPortrait> m_agent;
    std::optional<AgentMotion> m_motion;
    CaptionPainter m_captions;
    QString m_caption;
    QImage m_windowPicture;
    // The window with the page in it, until the page's picture changes.
    QImage m_base;
    qint64 m_baseKey = -1;
};

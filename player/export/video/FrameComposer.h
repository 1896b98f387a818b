#pragma once

#include "AgentMotion.h"
#include "AgentPortrait.h"
#include "CaptionPainter.h"
#include "FramePool.h"
#include "MouthShape.h"
#include "WindowPicture.h"

#include <QImage>
#include <QSize>
#include <optional>

class ShowScript;

// Puts together one frame of the main window: the window's picture for the
// page shown, the page's picture in the page view's place, and the agent on
// top with its face, eyes and mouth as they are at that moment. The window
// is laid out at its own size and the frame made to the video's. What a
// frame shows is settled on the thread that owns the windows (look()); the
// frame itself may be drawn on another (draw()), one frame at a time.
class FrameComposer
{
public:
    // Everything a frame shows.
    struct Look
    {
        QImage window;
        QImage page;
        int face = 0;
        QPoint eyesTwips;
        MouthShape mouth;
        QString caption;
    };

    FrameComposer(const ShowScript &script, const QSize &videoSize);

    const WindowPicture &window() const { return m_window; }

    // The page list marks this row (-1: none) from now on.
    void showRow(int row);
    // The caption drawn on the frames from now on; "" for none.
    void setCaption(const QString &text) { m_caption = text; }
    // ms: since the main window opened (the agent's clock); only goes on.
    Look look(const QImage &pagePicture, qint64 ms, const MouthShape &mouth);
    // The frame of a look; a look like the last one gives the same frame again.
    QImage draw(const Look &look);
    QImage frame(const QImage &pagePicture, qint64 ms, const MouthShape &mouth)
    {
        return draw(look(pagePicture, ms, mouth));
    }

private:
    // From the window's pixels to the video's.
    qreal videoScale() const;
    static bool sameLook(const Look &a, const Look &b);

    QSize m_videoSize;
    // Of the windows' thread.
    WindowPicture m_window;
    std::optional<AgentMotion> m_motion;
    QString m_caption;
    QImage m_windowPicture;
    // Of the drawing's thread.
    QPoint m_pageAt;
    QPoint m_agentAt;
    std::optional<AgentPortrait> m_agent;
    CaptionPainter m_captions;
    FramePool m_pool;
    // The window with the page in it, until either picture changes.
    QImage m_base;
    qint64 m_baseWindow = -1;
    qint64 m_basePage = -1;
    std::optional<Look> m_lastLook;
    QImage m_lastFrame;
};

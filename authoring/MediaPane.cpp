/*
 * Stacks a video area over a control bar and plays a given path through the bar's player. setURL()
 * clears the error flag and loads; the error handler sets the flag at the first report and drops
 * later ones until the next setURL(). The path is not stored here: URL() reads it back from the
 * player.
 */
#include "MediaPane.h"

#include "MusicBar.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

MediaPane::MediaPane(QWidget *parent)
    : QWidget(parent)
    , m_video(new QVideoWidget(this))
    , m_bar(new MusicBar(this, MusicBar::Controls::Full))
{
    setAccessibleName(QStringLiteral("Media preview"));
    m_video->setAccessibleName(QStringLiteral("Video"));
    m_video->setContextMenuPolicy(Qt::NoContextMenu);
    m_bar->setVideoOutput(m_video);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 2);
    column->setSpacing(2);
    // The stretch of 1 gives the video whatever height the fixed bar leaves over.
    column->addWidget(m_video, 1);
    column->addWidget(m_bar);
    m_bar->setFixedHeight(30);

    connect(m_bar->player(), &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error, const QString &description) {
            // Nor is a late report of a file that was unloaded meanwhile.
            if (m_errorTold || m_bar->player()->source().isEmpty())
                return;
            m_errorTold = true;
            emit mediaError(description);
        });
}

void MediaPane::setURL(const QString &path)
{
    // Cleared before loading, or a failure of the new source could be dropped as already told.
    m_errorTold = false;
    // The same file again is loaded anew, as it was the first time, so a file
    // that failed fails (and is told) again.
    if (path.isEmpty() || path == URL())
        m_bar->unload();
    if (!path.isEmpty())
        m_bar->play(path, 1);
}

QString MediaPane::URL() const
{
    return m_bar->player()->source().toLocalFile();
}

void MediaPane::stop()
{
    m_bar->player()->stop();
}

QMediaPlayer *MediaPane::player() const
{
    return m_bar->player();
}

void MediaPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // Moved in by half a pixel, so the one-pixel outline lies on whole pixels inside the widget.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(frame, QColor(10, 16, 30, 220));
    p.setPen(QColor(220, 228, 240, 200));
    p.drawPath(frame);
}

#pragma once

#include <QWidget>

class MusicBar;
class QMediaPlayer;
class QVideoWidget;

// Plays a video or a sound once, as soon as it is given, with a video area
// above the full control bar. It shows no messages of its own: it tells its
// owner, once per source, that the source cannot be played.
class MediaPane : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPane(QWidget *parent = nullptr);

    // "" unloads what was playing.
    void setURL(const QString &path);
    QString URL() const;
    void stop();

    QMediaPlayer *player() const;
    MusicBar *bar() const { return m_bar; }
    QVideoWidget *video() const { return m_video; }

signals:
    // The player's description of what went wrong.
    void mediaError(const QString &description);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVideoWidget *m_video;
    MusicBar *m_bar;
    // GStreamer reports one failure as several errors in a row.
    bool m_errorTold = false;
};

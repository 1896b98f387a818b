#pragma once

#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class PictureButton;

// A media player's own control bar over the player it owns. Compact is the
// background music's control: play/pause, position and volume. Full adds a
// stop button and the time played, for a pane that previews video as well.
class MusicBar : public QWidget
{
    Q_OBJECT
public:
    enum class Controls { Compact, Full };

    explicit MusicBar(QWidget *parent = nullptr, Controls controls = Controls::Compact);

    // Starts playing at once; the music is played the given number of times.
    void play(const QString &path, int times);
    // Drops the source; the bar waits for the next play.
    void unload();
    // Where the player draws video, e.g. a QVideoWidget; audio plays in any case.
    void setVideoOutput(QObject *output);

    QMediaPlayer *player() const { return m_player; }
    QAudioOutput *output() const { return m_output; }
    Controls controls() const { return m_controls; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void togglePlay();
    void updateFace();
    void updateTime();

    Controls m_controls;
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    PictureButton *m_playPause;
    PictureButton *m_stop = nullptr;
    QSlider *m_position;
    QLabel *m_time = nullptr;
    QSlider *m_volume;
};

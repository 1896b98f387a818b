#pragma once

#include <QWidget>

class LoopingMusic;
class MediaEngine;
class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QtMediaEngine;
class QSlider;
class QTimer;
class PictureButton;

// A media player's own control bar over the player it owns. Compact is the
// background music's control: play/pause, position and volume, over music
// that loops without gaps and steps back under the agent's voice. Full adds a
// stop button and the time played, over Qt's player, for a pane that previews
// video as well.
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

    // Made on first use: a show without music never starts the media back end.
    MediaEngine *engine() const;
    // Full only (nullptr for Compact): Qt's player and its output.
    QMediaPlayer *player() const;
    QAudioOutput *output() const;
    // Compact only (nullptr for Full): the looping music.
    LoopingMusic *music() const;
    Controls controls() const { return m_controls; }

    // False once the file turned out unplayable: broken, cut short, or no sound
    // at all. The bar is then disabled and its tool tip says so.
    bool canPlay() const { return !m_failed; }
    QString cannotPlayText() const;

signals:
    void cannotPlay();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void togglePlay();
    // Loads the file once more and plays it the given number of times.
    void loadAfresh(int plays);
    void updateFace();
    // Moves the position's handle, when it moves by a pixel at least.
    void showPosition(qint64 ms);
    void updateTime();
    void watchProgress();
    void checkProgress();
    void giveUp();
    void setControlsEnabled(bool enabled);
    void makePlayer() const;
    void connectPlayer();

    Controls m_controls;
    mutable MediaEngine *m_player = nullptr;
    mutable QtMediaEngine *m_qt = nullptr;
    mutable LoopingMusic *m_music = nullptr;
    PictureButton *m_playPause;
    PictureButton *m_stop = nullptr;
    QSlider *m_position;
    QLabel *m_time = nullptr;
    QSlider *m_volume;
    QTimer *m_watch;
    bool m_failed = false;
    int m_stillTicks = 0;
    int m_restarts = 0;
    // How often the file is to play, and how many plays have begun.
    int m_times = 1;
    int m_plays = 0;
    qint64 m_lastPosition = -1;
    QString m_toolTip;
};

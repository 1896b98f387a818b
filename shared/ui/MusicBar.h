#pragma once

#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QSlider;
class PictureButton;

// The background music and its compact control: play/pause, position and volume.
class MusicBar : public QWidget
{
    Q_OBJECT
public:
    explicit MusicBar(QWidget *parent = nullptr);

    // Starts playing at once; the music is played the given number of times.
    void play(const QString &path, int times);

    QMediaPlayer *player() const { return m_player; }
    QAudioOutput *output() const { return m_output; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void togglePlay();
    void updateFace();

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    PictureButton *m_playPause;
    QSlider *m_position;
    QSlider *m_volume;
};

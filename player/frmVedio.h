#pragma once

#include "StartVideoWatch.h"

#include <QElapsedTimer>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoWidget;

// The start video, full screen before the main window. A click or any key
// skips it; its end, an error, or a stopped or paused player ends it.
class frmVedio : public QWidget
{
    Q_OBJECT
public:
    explicit frmVedio(QWidget *parent = nullptr);

    // Sets the address (playing starts at once) and shows the window.
    void start(const QString &path);
    // Lets events run until the video shows its first frame, ends, or the time
    // is up: the rest of the show is made while it plays.
    void waitForFirstFrame(int ms);
    // While the show is still being made, the video's end waits for it; the
    // main window comes once it is ready.
    void holdEnd();
    void showIsReady();

    // The player's states the timer looks at.
    enum PlayState { Stopped = 1, Paused = 2, Playing = 3, Ready = 10 };
    PlayState playState() const;

    QWidget *MP;
    // None until start().
    QVideoWidget *video() const { return m_video; }
    QMediaPlayer *player() const { return m_player; }
    QTimer *Timer1;

public slots:
    void EndPlay();
    void Timer1_Timer();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void makePlayer();
    void finishEnd();

    QVideoWidget *m_video = nullptr;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    bool m_ended = false;
    bool m_held = false;
    bool m_firstFrame = false;
    StartVideoWatch m_watch;
    QElapsedTimer m_clock;
};

#include "frmVedio.h"

#include "Forms.h"
#include "Module1.h"
#include "StartupTrace.h"
#include "Twips.h"
#include "WaitSeconds.h"
#include "frmMain.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QEvent>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoSink>
#include <QVideoWidget>

frmVedio::frmVedio(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , MP(new QWidget(this))
    , Timer1(new QTimer(this))
{
    setWindowTitle(QString());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setCursor(Qt::BlankCursor);

    // The control's own bar sits in the strip the layout pushes below the screen.
    auto *column = new QVBoxLayout(MP);
    column->setContentsMargins(0, 0, 0, Twips::toPixels(1000));
    MP->installEventFilter(this);

    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmVedio::Timer1_Timer);
    Timer1->start();
}

void frmVedio::makePlayer()
{
    // Made only for a show that has a video: the media back end is not started for nothing.
    // Made before the window shows, so the first frame is ready as it appears.
    if (m_player)
        return;
    m_video = new QVideoWidget(MP);
    m_video->setAspectRatioMode(Qt::IgnoreAspectRatio); // stretched to fit
    m_video->setContextMenuPolicy(Qt::NoContextMenu);
    m_video->installEventFilter(this);
    MP->layout()->addWidget(m_video);
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_output->setVolume(0.5f);
    m_player->setAudioOutput(m_output);
    m_player->setVideoOutput(m_video);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
            EndPlay();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, &frmVedio::EndPlay);
}

void frmVedio::start(const QString &path)
{
    makePlayer();
    connect(
        m_video->videoSink(), &QVideoSink::videoFrameChanged, this,
        [this] {
            m_firstFrame = true;
            StartupTrace::mark("video first frame");
        },
        Qt::SingleShotConnection);
    m_clock.start();
    m_watch.start(0);
    m_player->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    m_player->play();
    if (m_ended)
        return; // a missing file may end the video before it is shown
    MP->show();
    Module1::fitToScreen(this);
    showFullScreen();
    activateWindow();
}

frmVedio::PlayState frmVedio::playState() const
{
    if (!m_player || m_player->source().isEmpty()
        || m_player->mediaStatus() == QMediaPlayer::NoMedia
        || m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
        return Ready;
    switch (m_player->playbackState()) {
    case QMediaPlayer::StoppedState:
        return Stopped;
    case QMediaPlayer::PausedState:
        return Paused;
    case QMediaPlayer::PlayingState:
        return Playing;
    }
    return Ready;
}

void frmVedio::Timer1_Timer()
{
    if (!isVisible())
        return;
    const PlayState s = playState();
    if (s == Stopped || s == Ready || s == Paused) {
        EndPlay();
        return;
    }
    // GStreamer under Qt 6.4 now and then never starts a file it has loaded;
    // the screen would stay black. It is started again a few times, and a
    // video that will not move gives way to the show.
    switch (m_watch.tick(m_clock.elapsed(), m_player->position())) {
    case StartVideoWatch::Step::Wait:
        return;
    case StartVideoWatch::Step::End:
        EndPlay();
        return;
    case StartVideoWatch::Step::Restart:
        break;
    }
    const QUrl source = m_player->source();
    m_player->stop();
    m_player->setSource(QUrl());
    m_player->setSource(source);
    m_player->play();
}

void frmVedio::waitForFirstFrame(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!m_firstFrame && !m_ended && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

void frmVedio::holdEnd()
{
    m_held = true;
}

void frmVedio::showIsReady()
{
    m_held = false;
    if (m_ended)
        finishEnd();
}

void frmVedio::EndPlay()
{
    // Several notifications may arrive at once; the video ends once.
    if (m_ended)
        return;
    m_ended = true;
    Timer1->stop();
    if (m_player)
        m_player->stop();
    if (!m_held)
        finishEnd();
}

void frmVedio::finishEnd()
{
    Module1::ShowMainWindow();
    while (!Forms::main()->isVisible())
        DoEvents();
    hide();
    // Called from this window's own handlers, so it goes once they return.
    Forms::unloadVideoLater();
}

void frmVedio::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmVedio::Form_Resize()
{
    MP->setGeometry(0, 0, width(), height() + Twips::toPixels(1000));
}

bool frmVedio::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        EndPlay();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void frmVedio::keyPressEvent(QKeyEvent *)
{
    EndPlay();
}

void frmVedio::mousePressEvent(QMouseEvent *)
{
    EndPlay();
}

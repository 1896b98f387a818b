#include "MusicBar.h"

#include "Artwork.h"
#include "FocusRing.h"
#include "LoopingMusic.h"
#include "PictureButton.h"
#include "QtMediaEngine.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QUrl>

namespace {
// A file that plays moves within a second, or two while a sleeping sound
// device wakes up. One that stands still longer while it should be playing is
// loaded afresh, a few times in a row at most (a busy machine stalls GStreamer
// more often), then given up.
constexpr int WatchMs = 500;
constexpr int StillTicks = 5;
constexpr int Restarts = 3;

QSlider *makeSlider(QWidget *parent, const QString &name)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setAccessibleName(name);
    s->setToolTip(name);
    s->setFocusPolicy(Qt::TabFocus);
    s->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,60); "
        "border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: rgb(255,196,64); border-radius: 2px; }"
        "QSlider::handle:horizontal { width: 10px; margin: -4px 0; border-radius: 5px;"
        " background: rgb(245,247,250); }"));
    FocusRing::around(s);
    return s;
}

// Where the slider's style draws its handle for a value.
QRect handleAt(const QSlider *slider, int value)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    if (slider->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->orientation() == Qt::Horizontal
        ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
        : !slider->invertedAppearance();
    option.direction = Qt::LeftToRight;
    option.sliderPosition = value;
    option.sliderValue = value;
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    return slider->style()->subControlRect(
        QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

QString clock(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

MusicBar::MusicBar(QWidget *parent, Controls controls)
    : QWidget(parent)
    , m_controls(controls)
    , m_watch(new QTimer(this))
{
    const bool full = controls == Controls::Full;

    m_playPause = new PictureButton(this);
    m_playPause->setFace(Artwork::icon(Artwork::Glyph::Resume));
    m_playPause->setEnabled(false);
    if (full) {
        m_stop = new PictureButton(this);
        m_stop->setFace(Artwork::icon(Artwork::Glyph::Stop));
        m_stop->setToolTip(tr("Stop"));
        m_stop->setEnabled(false);
    }
    m_position = makeSlider(this, full ? tr("Position") : tr("Music position"));
    m_position->setEnabled(false);
    if (full) {
        m_time = new QLabel(this);
        m_time->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
        m_time->setAccessibleName(tr("Time played"));
    }
    m_volume = makeSlider(this, full ? tr("Volume") : tr("Music volume"));
    m_volume->setRange(0, 100);
    m_volume->setValue(50);
    m_volume->setFixedWidth(full ? 64 : 38);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 6, 2);
    row->setSpacing(4);
    row->addWidget(m_playPause);
    m_playPause->setFixedWidth(28);
    if (m_stop) {
        row->addWidget(m_stop);
        m_stop->setFixedWidth(28);
    }
    row->addWidget(m_position, 1);
    if (m_time)
        row->addWidget(m_time);
    row->addWidget(m_volume);

    connect(m_playPause, &QAbstractButton::clicked, this, &MusicBar::togglePlay);
    if (m_stop)
        connect(m_stop, &QAbstractButton::clicked, this, [this] { engine()->stop(); });
    connect(m_volume, &QSlider::valueChanged, this,
        [this](int v) { engine()->setVolume(float(v) / 100.f); });
    connect(m_position, &QSlider::sliderMoved, this,
        [this](int v) { engine()->setPosition(qint64(v) * 100); });
    m_watch->setInterval(WatchMs);
    connect(m_watch, &QTimer::timeout, this, &MusicBar::checkProgress);
    updateFace();
    updateTime();
}

MediaEngine *MusicBar::engine() const
{
    makePlayer();
    return m_player;
}

QMediaPlayer *MusicBar::player() const
{
    makePlayer();
    return m_qt ? m_qt->player() : nullptr;
}

QAudioOutput *MusicBar::output() const
{
    makePlayer();
    return m_qt ? m_qt->output() : nullptr;
}

LoopingMusic *MusicBar::music() const
{
    makePlayer();
    return m_music;
}

void MusicBar::makePlayer() const
{
    if (m_player)
        return;
    auto *self = const_cast<MusicBar *>(this);
    if (m_controls == Controls::Full)
        m_player = m_qt = new QtMediaEngine(self);
    else
        m_player = m_music = new LoopingMusic(self);
    m_player->setVolume(float(m_volume->value()) / 100.f);
    self->connectPlayer();
}

void MusicBar::connectPlayer()
{
    connect(m_player, &MediaEngine::durationChanged, this, [this](qint64 d) {
        m_position->setRange(0, int(d / 100));
        m_position->setEnabled(d > 0 && !m_failed);
        updateTime();
    });
    connect(m_player, &MediaEngine::positionChanged, this, [this](qint64 p) {
        if (!m_position->isSliderDown())
            showPosition(p);
        updateTime();
    });
    connect(m_player, &MediaEngine::playbackStateChanged, this, &MusicBar::updateFace);
    connect(m_player, &MediaEngine::playbackStateChanged, this, &MusicBar::watchProgress);
    connect(m_player, &MediaEngine::failed, this, &MusicBar::giveUp);
}

void MusicBar::play(const QString &path, int times)
{
    if (m_failed)
        setToolTip(m_toolTip);
    m_failed = false;
    m_restarts = 0;
    m_times = qMax(1, times);
    m_plays = 1;
    makePlayer();
    m_player->setLoops(m_times);
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
    // A file that fails at once has disabled the bar already.
    if (!m_failed)
        setControlsEnabled(true);
    updateFace();
}

void MusicBar::unload()
{
    if (m_failed)
        setToolTip(m_toolTip);
    m_failed = false;
    m_watch->stop();
    if (m_player) {
        m_player->setSource(QUrl());
        m_player->stop();
    }
    setControlsEnabled(false);
    m_position->setValue(0);
    m_position->setEnabled(false);
    updateFace();
    updateTime();
}

void MusicBar::setVideoOutput(QObject *output)
{
    player()->setVideoOutput(output);
}

void MusicBar::togglePlay()
{
    makePlayer();
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_player->pause();
    } else if (m_player->playbackState() == QMediaPlayer::StoppedState
        && !m_player->source().isEmpty()) {
        // Played out or stopped. Played again as it is, GStreamer under Qt 6.4
        // now and then stands still short of the end, its stream corked, and
        // plays it once at most; loaded afresh it plays from the start, all its
        // plays once more.
        m_plays = 1;
        m_restarts = 0;
        loadAfresh(m_times);
    } else {
        m_player->play();
    }
}

void MusicBar::loadAfresh(int plays)
{
    const QUrl source = m_player->source();
    m_player->stop();
    m_player->setSource(QUrl());
    m_player->setLoops(plays);
    m_player->setSource(source);
    m_player->play();
    m_lastPosition = -1;
    m_stillTicks = 0;
}

void MusicBar::setControlsEnabled(bool enabled)
{
    m_playPause->setEnabled(enabled);
    if (m_stop)
        m_stop->setEnabled(enabled);
}

QString MusicBar::cannotPlayText() const
{
    return m_controls == Controls::Full ? tr("This file cannot be played")
                                        : tr("The music cannot be played");
}

void MusicBar::watchProgress()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState && !m_failed) {
        m_lastPosition = m_player->position();
        m_stillTicks = 0;
        m_watch->start();
    } else {
        m_watch->stop();
    }
}

void MusicBar::checkProgress()
{
    const qint64 position = m_player->position();
    if (position != m_lastPosition) {
        // Back near the start: the next of its plays has begun.
        if (position < m_lastPosition)
            ++m_plays;
        // It plays, so a stall later on is worth another restart.
        if (m_stillTicks == 0 && m_lastPosition >= 0)
            m_restarts = 0;
        m_lastPosition = position;
        m_stillTicks = 0;
        return;
    }
    if (++m_stillTicks < StillTicks)
        return;
    // GStreamer under Qt 6.4 now and then never starts a file it has loaded, and
    // stalls for good after a few repeats of a short one while it says it plays.
    // Loaded afresh, it goes on with the plays that are left.
    if (m_restarts++ < Restarts) {
        loadAfresh(qMax(1, m_times - m_plays + 1));
        return;
    }
    giveUp();
}

void MusicBar::giveUp()
{
    if (m_failed)
        return;
    m_failed = true;
    m_watch->stop();
    if (m_player)
        m_player->stop();
    setControlsEnabled(false);
    m_position->setValue(0);
    m_position->setEnabled(false);
    m_toolTip = toolTip();
    setToolTip(cannotPlayText());
    updateFace();
    updateTime();
    emit cannotPlay();
}

void MusicBar::updateFace()
{
    const bool full = m_controls == Controls::Full;
    if (m_failed) {
        m_playPause->setFace(Artwork::icon(Artwork::Glyph::Resume));
        m_playPause->setToolTip(cannotPlayText());
        return;
    }
    const bool playing = m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setFace(Artwork::icon(playing ? Artwork::Glyph::Pause : Artwork::Glyph::Resume));
    if (playing)
        m_playPause->setToolTip(full ? tr("Pause") : tr("Pause music"));
    else
        m_playPause->setToolTip(full ? tr("Play") : tr("Play music"));
}

void MusicBar::showPosition(qint64 ms)
{
    // The player tells the position ten times a second; a step that leaves the
    // handle on the same pixel would only draw the bar again.
    const int value = int(ms / 100);
    if (value != m_position->value()
        && handleAt(m_position, value) != handleAt(m_position, m_position->value()))
        m_position->setValue(value);
}

void MusicBar::updateTime()
{
    if (!m_time)
        return;
    const bool loaded = m_player && !m_player->source().isEmpty();
    m_time->setText(QStringLiteral("%1 / %2").arg(
        clock(loaded ? m_player->position() : 0), clock(loaded ? m_player->duration() : 0)));
}

void MusicBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath r;
    r.addRoundedRect(QRectF(rect()).adjusted(0.5, 3.5, -0.5, -3.5), 8, 8);
    p.fillPath(r, QColor(0, 0, 0, 70));
    p.setPen(QColor(255, 255, 255, 40));
    p.drawPath(r);
}

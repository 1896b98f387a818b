#include "MusicBar.h"

#include "Artwork.h"
#include "PictureButton.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QUrl>

namespace {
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
    return s;
}
} // namespace

MusicBar::MusicBar(QWidget *parent)
    : QWidget(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    m_output->setVolume(0.5f);

    m_playPause = new PictureButton(this);
    m_playPause->setFace(Artwork::icon(Artwork::Glyph::Resume));
    m_playPause->setToolTip(tr("Play music"));
    m_playPause->setEnabled(false);
    m_position = makeSlider(this, tr("Music position"));
    m_position->setEnabled(false);
    m_volume = makeSlider(this, tr("Music volume"));
    m_volume->setRange(0, 100);
    m_volume->setValue(50);
    m_volume->setFixedWidth(38);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 6, 2);
    row->setSpacing(4);
    row->addWidget(m_playPause);
    row->addWidget(m_position, 1);
    row->addWidget(m_volume);
    m_playPause->setFixedWidth(28);

    connect(m_playPause, &QAbstractButton::clicked, this, &MusicBar::togglePlay);
    connect(m_volume, &QSlider::valueChanged, this,
        [this](int v) { m_output->setVolume(float(v) / 100.f); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 d) {
        m_position->setRange(0, int(d / 100));
        m_position->setEnabled(d > 0);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 p) {
        if (!m_position->isSliderDown())
            m_position->setValue(int(p / 100));
    });
    connect(m_position, &QSlider::sliderMoved, this,
        [this](int v) { m_player->setPosition(qint64(v) * 100); });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MusicBar::updateFace);
}

void MusicBar::play(const QString &path, int times)
{
    m_player->setLoops(times);
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
    m_playPause->setEnabled(true);
    updateFace();
}

void MusicBar::togglePlay()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void MusicBar::updateFace()
{
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setFace(Artwork::icon(playing ? Artwork::Glyph::Pause : Artwork::Glyph::Resume));
    m_playPause->setToolTip(playing ? tr("Pause music") : tr("Play music"));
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

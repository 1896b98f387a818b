/*
 * Plays media by handing each call to a Qt player and reporting the player's changes through the
 * signals of the base class. Position, duration, state and volume are read from Qt's objects each
 * time, so no copy here can go stale.
 */
#include "QtMediaEngine.h"

#include <QAudioOutput>

QtMediaEngine::QtMediaEngine(QObject *parent)
    : MediaEngine(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    // A QMediaPlayer has no sound of its own until it is given an output.
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaEngine::positionChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaEngine::durationChanged);
    connect(
        m_player, &QMediaPlayer::playbackStateChanged, this, &MediaEngine::playbackStateChanged);
    // GStreamer tells of a broken file in one of these ways, or not at all.
    connect(m_player, &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error error, const QString &description) {
            // Clearing the source can raise errors too; with no file set there is nothing to
            // report as failed.
            if (error != QMediaPlayer::NoError && !m_player->source().isEmpty())
                emit failed(description);
        });
    // Both handlers can fire for the same broken file, so a listener must cope with more than one
    // failed().
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::InvalidMedia && !m_player->source().isEmpty())
            emit failed(m_player->errorString());
    });
}

void QtMediaEngine::setSource(const QUrl &source)
{
    // Returns before the media is loaded; a file that cannot be played shows up later through
    // failed().
    m_player->setSource(source);
}

QUrl QtMediaEngine::source() const
{
    return m_player->source();
}

void QtMediaEngine::setLoops(int plays)
{
    // Counts plays in all, not repeats: 1 plays once, and QMediaPlayer::Infinite goes on until
    // stopped.
    m_player->setLoops(plays);
}

int QtMediaEngine::loops() const
{
    return m_player->loops();
}

void QtMediaEngine::play()
{
    m_player->play();
}

void QtMediaEngine::pause()
{
    m_player->pause();
}

void QtMediaEngine::stop()
{
    m_player->stop();
}

QMediaPlayer::PlaybackState QtMediaEngine::playbackState() const
{
    return m_player->playbackState();
}

qint64 QtMediaEngine::position() const
{
    return m_player->position();
}

qint64 QtMediaEngine::duration() const
{
    return m_player->duration();
}

void QtMediaEngine::setPosition(qint64 ms)
{
    m_player->setPosition(ms);
}

void QtMediaEngine::setVolume(float volume)
{
    m_output->setVolume(volume);
}

float QtMediaEngine::volume() const
{
    return m_output->volume();
}

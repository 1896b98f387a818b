#pragma once

#include "MediaEngine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <atomic>

class QTimer;
typedef struct _GstElement GstElement;

// Background music: a sound file played a number of times with no gap between
// the plays, each queued while the one before still sounds (GStreamer's
// playbin, given the same file again as it is about to finish). Under the
// agent's voice it is lowered and raised again in a short glide; the volume
// set is the level between readings.
class LoopingMusic : public MediaEngine
{
    Q_OBJECT
public:
    explicit LoopingMusic(QObject *parent = nullptr);
    ~LoopingMusic() override;

    static constexpr double DuckDb = -12.0;
    static constexpr int GlideMs = 150;

    void setSource(const QUrl &source) override;
    QUrl source() const override;
    void setLoops(int plays) override;
    int loops() const override;
    void play() override;
    void pause() override;
    void stop() override;
    QMediaPlayer::PlaybackState playbackState() const override;
    qint64 position() const override;
    qint64 duration() const override;
    void setPosition(qint64 ms) override;
    void setVolume(float volume) override;
    float volume() const override;

    // Lowered while the agent speaks.
    void setDucked(bool ducked);
    bool isDucked() const { return m_ducked; }
    // The share of the volume set that sounds now, 0 .. 1.
    double duckGain() const { return m_gain; }
    // The glide's gain `ms` after it began from `from` towards `to`, even in decibels.
    static double glide(double from, double to, qint64 ms);

private:
    void makePipeline();
    void watch();
    void applyVolume();
    void setState(QMediaPlayer::PlaybackState state);
    void fail(const QString &description);
    qint64 heardPosition() const;
    static void aboutToFinish(GstElement *playbin, LoopingMusic *self);

    GstElement *m_playbin = nullptr;
    QUrl m_source;
    QByteArray m_uri;
    int m_loops = 1;
    // Plays still to be queued after the one under way.
    std::atomic<int> m_playsLeft {0};
    QMediaPlayer::PlaybackState m_state = QMediaPlayer::StoppedState;
    QTimer *m_watch;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    // Where the last seek went, in the play under way then.
    qint64 m_seekOffset = 0;
    float m_volume = 1.0f;
    bool m_ducked = false;
    double m_gain = 1.0;
    double m_glideFrom = 1.0;
    QElapsedTimer m_glideClock;
    QTimer *m_glideTick;
};

/*
 * Puts Qt's QMediaPlayer and QAudioOutput behind the MediaEngine interface, so that playback can
 * be driven without naming either. player() and output() hand out the very objects held here, so a
 * change made through them also shows in the overridden calls.
 */
#pragma once

#include "MediaEngine.h"

class QAudioOutput;

// A MediaEngine over Qt's own media player, which also draws video.
class QtMediaEngine : public MediaEngine
{
    Q_OBJECT
public:
    explicit QtMediaEngine(QObject *parent = nullptr);

    QMediaPlayer *player() const { return m_player; }
    QAudioOutput *output() const { return m_output; }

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

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
};

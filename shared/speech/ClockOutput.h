#pragma once

#include "SpeechOutput.h"

#include <QElapsedTimer>

// Plays on no device: takes the samples at the pace they would be heard, on a
// steady clock, so speaking, pausing and the mouth behave as they do with sound.
class ClockOutput : public SpeechOutput
{
    Q_OBJECT
public:
    static constexpr qint64 BufferMs = 250;

    explicit ClockOutput(int bytesPerSecond, QObject *parent = nullptr);

    // Takes over after a device failed: what was written counts as heard.
    void continueFrom(qint64 writtenBytes);

    qint64 bytesFree() const override;
    qint64 write(const QByteArray &pcm) override;
    void suspend() override;
    void resume() override;
    void discard() override;
    void restartClock() override;
    qint64 playedMs() const override;
    qint64 tailBytes() const override { return 0; }
    bool isAudible() const override { return false; }

private:
    qint64 runMs() const;
    qint64 writtenMs() const;

    const int m_bytesPerSecond;
    QElapsedTimer m_clock;
    qint64 m_runBeforeMs = 0;
    bool m_suspended = false;
    qint64 m_written = 0;
};

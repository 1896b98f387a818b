#pragma once

#include "SpeechOutput.h"

#include <QAudioDevice>

class QAudioSink;
class QIODevice;

// Plays on a sound device through QAudioSink, fed by the player (push mode, so
// new samples reach the device the moment they exist). The heard position
// comes from the sink's own clock, which knows the device's latency.
class SinkOutput : public SpeechOutput
{
    Q_OBJECT
public:
    // Enough to ride out a busy moment of the UI thread; pause and reset act
    // at once regardless, and the mouth follows what is heard, not what is sent.
    static constexpr qint64 BufferMs = 250;

    SinkOutput(const QAudioDevice &device, int sampleRate, QObject *parent = nullptr);
    ~SinkOutput() override;

    // False when the device refused the format or could not be opened.
    bool isOpen() const { return m_io != nullptr; }

    qint64 bytesFree() const override;
    qint64 write(const QByteArray &pcm) override;
    void suspend() override;
    void resume() override;
    void discard() override;
    void restartClock() override;
    qint64 playedMs() const override;
    qint64 tailBytes() const override;
    bool isAudible() const override { return true; }

private:
    void open();

    QAudioSink *m_sink = nullptr;
    QIODevice *m_io = nullptr;
    int m_bytesPerSecond;
    qint64 m_baseUs = 0;
    qint64 m_written = 0;
};

#pragma once

#include "MouthShape.h"
#include "PhonemeTimeline.h"
#include "SentenceSplitter.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>

class SpeechOutput;
class SpeechStream;

// Plays a queue of texts: hands their sentences to the engine a few seconds
// ahead of what is heard, moves the samples to the output as they come, and
// knows which mouth shape sounds now. Needs no display.
class SpeechPlayer : public QObject
{
    Q_OBJECT
public:
    // How often the mouth moves and the output is fed while speaking.
    static constexpr int TickMs = 33;
    // Synthesis stays this far ahead of playback, no further: a long page costs
    // little memory, and a reset throws away little work.
    static constexpr qint64 LookAheadMs = 6000;

    explicit SpeechPlayer(QObject *parent = nullptr);
    ~SpeechPlayer() override;

    // A null device plays silently on a clock. Until set, the sound server's
    // default sink. Stops any speech.
    void setOutputDevice(const QAudioDevice &device);
    // Whether the utterance playing now, or the next one when none is, is heard.
    bool playsOnDevice();

    void speak(const QString &text, const QByteArray &voiceIdentifier, int rate);
    void pause();
    void resume();
    void reset();

    bool isSpeaking() const { return m_stream != nullptr; }
    bool isPaused() const { return m_paused; }
    // Bytes of speech (16-bit mono samples) handed to the output since the last reset.
    qint64 audioBytesWritten() const { return m_speechBytes; }
    MouthShape mouthShape() const { return m_shape; }

signals:
    void mouthShapeChanged();
    void errorOccurred(const QString &message);

private:
    struct Text
    {
        SentenceSplitter sentences;
        QByteArray voice;
        int rate;
    };

    void begin();
    void finish();
    bool wantsDevice() const;
    void prepareOutput();
    void ensureOutput();
    void replaceFailedOutput();
    void topUp();
    void pump();
    void tick();
    void updateClock();
    void setShape(const MouthShape &shape);
    bool allHandedOver() const;

    std::optional<QAudioDevice> m_device;
    // A clock when no device is wanted, or while the wanted one is not there.
    SpeechOutput *m_output = nullptr;
    std::shared_ptr<SpeechStream> m_stream;
    std::deque<Text> m_texts;
    int m_submitted = 0;
    QByteArray m_carry;
    bool m_tailQueued = false;
    qint64 m_tailLeft = 0;
    qint64 m_utteranceBytes = 0;
    qint64 m_speechBytes = 0;
    PhonemeTimeline m_timeline;
    MouthShape m_shape;
    bool m_paused = false;
    QTimer m_clock;
    qint64 m_lastPlayedMs = -1;
    int m_stillTicks = 0;
};

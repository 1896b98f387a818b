#pragma once

#include "HeardWord.h"
#include "MouthShape.h"
#include "PhonemeTimeline.h"
#include "SentenceSplitter.h"
#include "WordTimeline.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>

class NarrationTimeline;
class SpeechOutput;
class SpeechStream;

// Plays a queue of texts: hands their sentences to the engine a few seconds
// ahead of what is heard, moves the samples to the output as they come, and
// knows which mouth shape and which word sound now. Needs no display.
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
    // Plays a recording (16-bit mono at the engine's rate) in place of
    // synthesised speech, its mouth and its words as the timeline has them;
    // it stands for the next text, as if speak() had been given it. Anything
    // still being spoken is dropped first.
    void speakRecorded(const QByteArray &samples, const NarrationTimeline &timeline);
    void pause();
    void resume();
    void reset();

    bool isSpeaking() const { return m_stream != nullptr; }
    bool isPaused() const { return m_paused; }
    // Bytes of speech (16-bit mono samples) handed to the output since the last reset.
    qint64 audioBytesWritten() const { return m_speechBytes; }
    MouthShape mouthShape() const { return m_shape; }
    // The moment of the utterance, on heardMs()'s clock, for which the mouth
    // took its shape; -1 when a pause, a reset or the end gave it.
    qint64 mouthShapeMs() const { return m_shapeMs; }
    // The word heard now; none while silent. A pause holds it.
    HeardWord heardWord() const { return m_heard; }
    // Milliseconds of the utterance heard so far, as the output reports them.
    qint64 heardMs() const;

signals:
    void mouthShapeChanged();
    void heardWordChanged();
    void errorOccurred(const QString &message);

private:
    struct Text
    {
        SentenceSplitter sentences;
        QByteArray voice;
        int rate;
        int serial;
    };
    // A sentence handed to the engine, and where it lies in its text.
    struct Sentence
    {
        int text;
        qsizetype start;
        QString words;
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
    void setShape(const MouthShape &shape, qint64 atMs = -1);
    void placeWords();
    void followWords(qint64 played);
    void setHeardWord(const HeardWord &word);
    void forgetWords();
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
    qint64 m_shapeMs = -1;
    bool m_paused = false;
    QTimer m_clock;
    qint64 m_lastPlayedMs = -1;
    int m_stillTicks = 0;
    int m_textsSpoken = 0;
    std::vector<Sentence> m_sentences;
    WordTimeline m_words;
    HeardWord m_heard;
    // Wakes when the next word is due, between ticks.
    QTimer m_wordClock;
};

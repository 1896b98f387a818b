#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// Carries one utterance from the engine's worker thread to the player on the UI
// thread: the synthesised samples, and when each phoneme and each word sounds
// (milliseconds from the start of the utterance). Cancelling it tells the worker to stop work
// on it at once; the worker keeps the stream alive for as long as it still
// writes into it, so the player may drop it at any time.
class SpeechStream
{
public:
    struct Phoneme
    {
        qint64 ms;
        QByteArray mnemonic;
    };
    // A word as espeak-ng names it: which sentence of the stream (counted from
    // 0 in the order handed to the engine) and its code point there, from 1.
    struct Word
    {
        qint64 ms;
        int sentence;
        int codePoint;
    };

    explicit SpeechStream(int sampleRate);

    // Worker side.
    void beginSentence();
    void addPhoneme(int msIntoSentence, const QByteArray &mnemonic);
    void addWord(int msIntoSentence, int codePoint);
    void appendAudio(const qint16 *samples, int count);
    void endSentence();
    void fail(const QString &message);
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // Player side. The wake-up runs on the worker thread, at most once until the
    // player next takes what is waiting.
    void setWakeUp(std::function<void()> wakeUp);
    void cancel();
    QByteArray takeAudio(qint64 maxBytes);
    std::vector<Phoneme> takePhonemes();
    std::vector<Word> takeWords();
    qint64 audioWaiting() const;
    qint64 producedMs() const;
    int sentencesDone() const;
    QString error() const;

    int sampleRate() const { return m_sampleRate; }
    static constexpr int BytesPerSample = 2;

private:
    void wakeLocked();

    const int m_sampleRate;
    std::atomic<bool> m_cancelled {false};
    mutable std::mutex m_mutex;
    std::function<void()> m_wakeUp;
    bool m_wakePending = false;
    QByteArray m_audio;
    qsizetype m_readPos = 0;
    qint64 m_producedSamples = 0;
    qint64 m_sentenceStartMs = 0;
    std::vector<Phoneme> m_phonemes;
    std::vector<Word> m_words;
    int m_sentencesDone = 0;
    QString m_error;
};

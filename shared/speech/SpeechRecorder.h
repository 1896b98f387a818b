#pragma once

#include "HeardWord.h"
#include "MouthShape.h"
#include "SentenceSplitter.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class SpeechStream;
struct SentenceWaiter;

// A text synthesised ahead of time a sentence at a time, for exporters: each
// next() gives the following sentence's samples (16-bit mono at sampleRate())
// and its timeline, on the clock of the whole text, while the engine already
// makes the one after. However long the text, no more than two sentences are
// held at once. Needs no display and no sound server.
class SpeechRecorder
{
public:
    struct Phoneme
    {
        qint64 ms;
        QByteArray mnemonic;
        MouthShape shape;
    };
    struct Sentence
    {
        qint64 startMs = 0;
        QByteArray samples;
        // In time order; a word's places count QChars of the whole text.
        std::vector<Phoneme> phonemes;
        std::vector<HeardWord> words;
    };

    SpeechRecorder(const QString &text, const QByteArray &voiceIdentifier, int rate);
    // The voice numbered as the player numbers them (from 1); the rate is
    // bounded to espeak-ng's range as the player bounds it.
    static SpeechRecorder withVoice(const QString &text, int voiceNumber, int rate);
    SpeechRecorder(SpeechRecorder &&) = default;
    ~SpeechRecorder();

    // The next sentence; false once every one is given, or when the speech
    // could not be made (error() then says why).
    bool next(Sentence *sentence);

    QString error() const { return m_error; }
    int sampleRate() const { return m_sampleRate; }
    // The length of what next() has given so far.
    qint64 madeMs() const;

private:
    SpeechRecorder() = default;
    // Hands the next sentence to the engine; false when none is left.
    bool queueNext();

    QString m_error;
    QByteArray m_voice;
    int m_rate = 0;
    int m_sampleRate = 0;
    std::unique_ptr<SentenceSplitter> m_splitter;
    std::shared_ptr<SpeechStream> m_stream;
    std::shared_ptr<SentenceWaiter> m_waiter;
    // The sentence the engine is making: where it begins in the text, its words.
    qsizetype m_queuedStart = -1;
    QString m_queued;
    bool m_hasQueued = false;
    int m_given = 0;
    qint64 m_madeSamples = 0;
};

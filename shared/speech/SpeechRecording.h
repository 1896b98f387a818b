#pragma once

#include "HeardWord.h"
#include "MouthShape.h"
#include "PhonemeTimeline.h"
#include "SpeechRecorder.h"
#include "WordTimeline.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A whole text synthesised ahead of time, for exporters: its samples (16-bit
// mono at sampleRate()), and when each phoneme and each word begins, on the
// clock of the samples. The mouth and the highlight are placed by this
// timeline, never by a wall clock. Needs no display and no sound server.
class SpeechRecording
{
public:
    using Phoneme = SpeechRecorder::Phoneme;

    // Blocks until every sentence is synthesised (a page takes well under a
    // second). On failure, error() says why and the recording is empty. For
    // texts of any length, SpeechRecorder gives the speech a sentence at a time.
    static SpeechRecording record(const QString &text, const QByteArray &voiceIdentifier, int rate);
    // The same with the voice numbered as the player numbers them (from 1);
    // the rate is bounded to espeak-ng's range as the player bounds it.
    static SpeechRecording recordWithVoice(const QString &text, int voiceNumber, int rate);

    static SpeechRecording failed(const QString &error);
    // Appends a sentence made by a recorder; its times count from the start.
    void add(const SpeechRecorder::Sentence &sentence);
    void setSampleRate(int rate) { m_sampleRate = rate; }

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    int sampleRate() const { return m_sampleRate; }
    const QByteArray &samples() const { return m_samples; }
    qint64 durationMs() const;

    // In time order. Positions of words count QChars of the recorded text.
    const std::vector<Phoneme> &phonemes() const { return m_phonemes; }
    const std::vector<HeardWord> &words() const { return m_words; }

    // As the player shows them at a moment of the samples: the mouth eases into
    // each phoneme a little early; the word is the last one begun.
    MouthShape shapeAt(qint64 ms) const { return m_mouth.shapeAt(ms); }
    HeardWord wordAt(qint64 ms) const { return m_wordTimeline.wordAt(ms); }

private:
    QString m_error;
    int m_sampleRate = 0;
    QByteArray m_samples;
    std::vector<Phoneme> m_phonemes;
    std::vector<HeardWord> m_words;
    PhonemeTimeline m_mouth;
    WordTimeline m_wordTimeline;
};

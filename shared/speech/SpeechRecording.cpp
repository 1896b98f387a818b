/*
 * Gathers a whole text's speech in memory by draining a recorder until it has no more to give.
 * Both ways of recording meet in whole(), which appends each sentence through add() and sets the
 * sample rate only on success.
 */
#include "SpeechRecording.h"

#include "SpeechRecorder.h"
#include "SpeechStream.h"

namespace {

SpeechRecording whole(SpeechRecorder recorder)
{
    SpeechRecording recording;
    SpeechRecorder::Sentence sentence;
    while (recorder.next(&sentence))
        recording.add(sentence);
    // next() returns false at the end and on failure alike, so the error tells them apart;
    // sentences gathered before a failure are dropped.
    if (!recorder.error().isEmpty())
        return SpeechRecording::failed(recorder.error());
    recording.setSampleRate(recorder.sampleRate());
    return recording;
}

} // namespace

SpeechRecording SpeechRecording::record(
    const QString &text, const QByteArray &voiceIdentifier, int rate)
{
    return whole(SpeechRecorder(text, voiceIdentifier, rate));
}

SpeechRecording SpeechRecording::recordWithVoice(const QString &text, int voiceNumber, int rate)
{
    return whole(SpeechRecorder::withVoice(text, voiceNumber, rate));
}

SpeechRecording SpeechRecording::failed(const QString &error)
{
    SpeechRecording recording;
    recording.m_error = error;
    return recording;
}

void SpeechRecording::add(const SpeechRecorder::Sentence &sentence)
{
    m_samples += sentence.samples;
    for (const Phoneme &p : sentence.phonemes) {
        m_phonemes.push_back(p);
        m_mouth.add(p.ms, p.shape);
    }
    for (const HeardWord &w : sentence.words) {
        // Comparing sizes shows whether add() accepted the word.
        const int before = m_wordTimeline.size();
        m_wordTimeline.add(w);
        // The timeline drops repeats and strays; the list keeps what it kept.
        if (m_wordTimeline.size() > before)
            m_words.push_back(m_wordTimeline.wordAt(w.ms));
    }
}

qint64 SpeechRecording::durationMs() const
{
    if (m_sampleRate <= 0)
        return 0;
    // Bytes become samples before scaling: 88200 bytes are 44100 samples, 2000 ms at 22050 Hz.
    return m_samples.size() / SpeechStream::BytesPerSample * 1000 / m_sampleRate;
}

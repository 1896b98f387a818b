/*
 * Synthesises a whole text while the caller waits, and turns the result into samples and timed
 * lists. record() queues all sentences on one stream at once, collects samples until the worker
 * has counted each sentence as done, and only then converts the phonemes and words.
 * recordWithVoice() checks the voice number and bounds the rate before handing over to record().
 */
#include "SpeechRecording.h"

#include "MouthShapeTable.h"
#include "SentenceSplitter.h"
#include "SpeechEngine.h"
#include "SpeechStream.h"
#include "WordLocator.h"

#include <QCoreApplication>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Wakes the waiting exporter each time the worker has done a sentence.
struct SentenceWaiter
{
    std::mutex mutex;
    std::condition_variable done;
};

} // namespace

SpeechRecording SpeechRecording::record(
    const QString &text, const QByteArray &voiceIdentifier, int rate)
{
    SpeechRecording recording;
    SpeechEngine &engine = SpeechEngine::instance();
    if (!engine.isAvailable()) {
        recording.m_error = engine.errorString();
        return recording;
    }
    recording.m_sampleRate = engine.sampleRate();

    struct Sentence
    {
        qsizetype start;
        QString words;
    };
    std::vector<Sentence> sentences;
    auto stream = std::make_shared<SpeechStream>(engine.sampleRate());
    // Shared with the wake-up, so the mutex and condition live as long as either side holds them.
    auto waiter = std::make_shared<SentenceWaiter>();
    stream->setWakeUp([waiter] {
        std::lock_guard lock(waiter->mutex);
        waiter->done.notify_all();
    });

    SentenceSplitter splitter(text);
    for (QString s = splitter.next(); !s.isEmpty(); s = splitter.next()) {
        // The index here is the sentence number that the stream's words carry, so each submitted
        // sentence needs its entry.
        sentences.push_back({splitter.lastStart(), s});
        engine.synthesize(stream, s.toUtf8(), voiceIdentifier, rate);
    }
    // A text without sentences gives 0: the wait is skipped and the result is a valid recording
    // with no samples.
    const int total = int(sentences.size());
    {
        std::unique_lock lock(waiter->mutex);
        // Taking the samples re-arms the wake-up; the bounded wait covers one
        // that came before the wait began.
        while (stream->sentencesDone() < total) {
            recording.m_samples += stream->takeAudio(stream->audioWaiting());
            waiter->done.wait_for(lock, std::chrono::milliseconds(20));
        }
    }
    // Every sentence is done by now, so no work is lost; the stream's remaining data can still be
    // taken after this.
    stream->cancel();

    // A failed sentence also counts as done, so the wait ends on errors too. Samples gathered from
    // other sentences are dropped.
    if (!stream->error().isEmpty()) {
        recording.m_error = stream->error();
        recording.m_sampleRate = 0;
        recording.m_samples.clear();
        return recording;
    }
    // Picks up what arrived between the last take in the loop and the final sentence being
    // counted.
    recording.m_samples += stream->takeAudio(stream->audioWaiting());
    for (const SpeechStream::Phoneme &p : stream->takePhonemes()) {
        const MouthShape shape = MouthShapeTable::forPhoneme(p.mnemonic);
        recording.m_phonemes.push_back({p.ms, p.mnemonic, shape});
        recording.m_mouth.add(p.ms, shape);
    }
    for (const SpeechStream::Word &w : stream->takeWords()) {
        if (w.sentence < 0 || w.sentence >= total)
            continue;
        const Sentence &s = sentences[size_t(w.sentence)];
        const WordLocator::Span span = WordLocator::wordOfEvent(s.words, w.codePoint);
        if (!span.isValid())
            continue;
        // The text number is 0 because a recording holds a single text.
        const HeardWord word {0, s.start + span.start, span.length, s.start, s.words.size(), w.ms};
        const int before = recording.m_wordTimeline.size();
        recording.m_wordTimeline.add(word);
        // The timeline drops repeats and strays; the list keeps what it kept.
        if (recording.m_wordTimeline.size() > before)
            recording.m_words.push_back(recording.m_wordTimeline.wordAt(w.ms));
    }
    return recording;
}

SpeechRecording SpeechRecording::recordWithVoice(const QString &text, int voiceNumber, int rate)
{
    SpeechEngine &engine = SpeechEngine::instance();
    // Without an engine the number is not judged; record() then reports the engine's own error
    // instead of a missing voice.
    if (engine.isAvailable() && !engine.voices().contains(voiceNumber)) {
        SpeechRecording recording;
        recording.m_error = QCoreApplication::translate(
            "SpeechControl", "There is no voice number %1; the voices are numbered 1 to %2.")
                                .arg(voiceNumber)
                                .arg(engine.voices().count());
        return recording;
    }
    // voice() may only be asked for a number that contains() accepted, which the check above
    // ensures whenever the engine is available.
    const QByteArray identifier
        = engine.isAvailable() ? engine.voices().voice(voiceNumber).identifier : QByteArray();
    // A rate of 1000 becomes 450, and 20 becomes 80.
    return record(
        text, identifier, qBound(SpeechEngine::MinimumRate, rate, SpeechEngine::MaximumRate));
}

qint64 SpeechRecording::durationMs() const
{
    // A failed recording has rate 0, which must not reach the division.
    if (m_sampleRate <= 0)
        return 0;
    // At 22050 Hz, 66150 bytes are 33075 samples, or 1500 ms.
    return m_samples.size() / SpeechStream::BytesPerSample * 1000 / m_sampleRate;
}

/*
 * Synthesises a text sentence by sentence, the caller's thread waiting on the engine's worker. The
 * constructor queues the first sentence; each next() waits for the queued one, drains its samples,
 * phonemes and words from the stream, then queues the one after. m_queued and m_queuedStart
 * describe the sentence in the making, so next() must place the words before queueNext()
 * overwrites them. Once an error is set, next() gives nothing more.
 */
#include "SpeechRecorder.h"

#include "MouthShapeTable.h"
#include "SpeechEngine.h"
#include "SpeechStream.h"
#include "WordLocator.h"

#include <QCoreApplication>

#include <condition_variable>
#include <mutex>

// Wakes the waiting exporter each time the worker has made some speech.
struct SentenceWaiter
{
    std::mutex mutex;
    std::condition_variable done;
    bool woken = false;
};

SpeechRecorder::SpeechRecorder(const QString &text, const QByteArray &voiceIdentifier, int rate)
    : m_voice(voiceIdentifier)
    , m_rate(rate)
    , m_splitter(std::make_unique<SentenceSplitter>(text))
{
    SpeechEngine &engine = SpeechEngine::instance();
    if (!engine.isAvailable()) {
        m_error = engine.errorString();
        return;
    }
    m_sampleRate = engine.sampleRate();
    m_stream = std::make_shared<SpeechStream>(m_sampleRate);
    m_waiter = std::make_shared<SentenceWaiter>();
    // Captures the waiter rather than this: the recorder can be moved, and the worker may still
    // hold the stream after the recorder is gone.
    m_stream->setWakeUp([waiter = m_waiter] {
        std::lock_guard lock(waiter->mutex);
        waiter->woken = true;
        waiter->done.notify_all();
    });
    queueNext();
}

SpeechRecorder SpeechRecorder::withVoice(const QString &text, int voiceNumber, int rate)
{
    SpeechEngine &engine = SpeechEngine::instance();
    // With the engine unavailable the number goes unchecked, so the constructor reports the
    // engine's own error instead of a wrong voice.
    if (engine.isAvailable() && !engine.voices().contains(voiceNumber)) {
        SpeechRecorder recorder;
        recorder.m_error = QCoreApplication::translate(
            "SpeechControl", "There is no voice number %1; the voices are numbered 1 to %2.")
                               .arg(voiceNumber)
                               .arg(engine.voices().count());
        return recorder;
    }
    const QByteArray identifier
        = engine.isAvailable() ? engine.voices().voice(voiceNumber).identifier : QByteArray();
    return SpeechRecorder(
        text, identifier, qBound(SpeechEngine::MinimumRate, rate, SpeechEngine::MaximumRate));
}

SpeechRecorder::~SpeechRecorder()
{
    // The worker drops a cancelled sentence at once.
    if (m_stream)
        m_stream->cancel();
}

bool SpeechRecorder::queueNext()
{
    // Cleared first, so either early return below makes the following next() return false.
    m_hasQueued = false;
    if (!m_splitter)
        return false;
    const QString sentence = m_splitter->next();
    if (sentence.isEmpty())
        return false;
    m_queuedStart = m_splitter->lastStart();
    m_queued = sentence;
    m_hasQueued = true;
    SpeechEngine::instance().synthesize(m_stream, sentence.toUtf8(), m_voice, m_rate);
    return true;
}

bool SpeechRecorder::next(Sentence *sentence)
{
    if (!m_error.isEmpty() || !m_hasQueued)
        return false;
    *sentence = Sentence();
    sentence->startMs = madeMs();
    // Taking the samples re-arms the wake-up. The worker wakes us while it
    // holds the stream, so the stream is never asked with the waiter held.
    for (;;) {
        sentence->samples += m_stream->takeAudio(m_stream->audioWaiting());
        // m_given is both the count of sentences delivered and the index of the awaited one: the
        // first wait, at 0, ends when one sentence is done.
        if (m_stream->sentencesDone() > m_given)
            break;
        std::unique_lock lock(m_waiter->mutex);
        // The flag catches a wake-up that came before the wait began; the timeout has the stream
        // looked at again even without one.
        m_waiter->done.wait_for(
            lock, std::chrono::milliseconds(20), [this] { return m_waiter->woken; });
        m_waiter->woken = false;
    }
    if (!m_stream->error().isEmpty()) {
        m_error = m_stream->error();
        m_hasQueued = false;
        return false;
    }
    // Samples may have arrived between the last take and the check that ended the loop; left
    // there, they would open the next sentence.
    sentence->samples += m_stream->takeAudio(m_stream->audioWaiting());
    for (SpeechStream::Phoneme &p : m_stream->takePhonemes()) {
        const MouthShape shape = MouthShapeTable::forPhoneme(p.mnemonic);
        sentence->phonemes.push_back({p.ms, std::move(p.mnemonic), shape});
    }
    for (const SpeechStream::Word &w : m_stream->takeWords()) {
        const WordLocator::Span span = WordLocator::wordOfEvent(m_queued, w.codePoint);
        if (w.sentence != m_given || !span.isValid())
            continue;
        // Places shift from sentence to text: in a sentence starting at 120, a word at 5 is given
        // as 125.
        sentence->words.push_back(
            {0, m_queuedStart + span.start, span.length, m_queuedStart, m_queued.size(), w.ms});
    }
    // Counting samples instead of milliseconds keeps rounding from adding up over many sentences.
    m_madeSamples += sentence->samples.size() / SpeechStream::BytesPerSample;
    ++m_given;
    // The engine makes the next sentence while this one is used.
    queueNext();
    return true;
}

qint64 SpeechRecorder::madeMs() const
{
    // 33075 samples at 22050 Hz make 1500 ms; the rate stays 0 when the engine could not start.
    return m_sampleRate > 0 ? m_madeSamples * 1000 / m_sampleRate : 0;
}

/*
 * Runs espeak-ng on one worker thread that turns queued sentences into samples, phonemes and
 * words. synthesize() queues a job, run() takes jobs in order, and perform() sets voice and rate
 * and starts the synthesis, whose callback onSynth() fills the job's SpeechStream. The mutex
 * guards the queue, the running stream and the flags for starting and stopping. Voices, sample
 * rate and error text are written before m_started is set and only read afterwards, so the getters
 * read them without the lock once waitUntilStarted() returns.
 */
#include "SpeechEngine.h"

#include "SpeechStream.h"

#include <QCoreApplication>

#include <cstring>
#include <espeak-ng/speak_lib.h>

// SpeechControl clamps to these limits and perform() passes the rate on unconverted, so the build
// stops if they differ from espeak-ng's.
static_assert(SpeechEngine::MinimumRate == espeakRATE_MINIMUM);
static_assert(SpeechEngine::MaximumRate == espeakRATE_MAXIMUM);
static_assert(SpeechEngine::NormalRate == espeakRATE_NORMAL);

namespace {

// The stream being synthesised now. espeak-ng's callback carries no context of
// ours, and only the worker thread runs it.
SpeechStream *current = nullptr;

// Returning 1 makes espeak-ng abandon the sentence, 0 lets it go on.
int onSynth(short *wav, int samples, espeak_EVENT *events)
{
    SpeechStream *stream = current;
    if (!stream || stream->isCancelled())
        return 1;
    // A phoneme name may fill all eight bytes with no zero after it, which is why its length is
    // taken with a bound.
    for (espeak_EVENT *e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_PHONEME)
            stream->addPhoneme(
                e->audio_position, QByteArray(e->id.string, int(strnlen(e->id.string, 8))));
        else if (e->type == espeakEVENT_WORD)
            stream->addWord(e->audio_position, e->text_position);
    }
    if (wav && samples > 0)
        stream->appendAudio(wav, samples);
    // Asked again because another thread may have cancelled while this chunk was being stored.
    return stream->isCancelled() ? 1 : 0;
}

std::vector<VoiceCatalog::Language> languagesOf(const espeak_VOICE *v)
{
    // Pairs of a priority byte and a zero-terminated tag, ended by an empty tag.
    std::vector<VoiceCatalog::Language> out;
    // The bytes 5 "en-gb" 0 2 "en" 0 0 give en-gb with priority 5 and en with 2; the last zero,
    // standing where a priority would, ends the loop.
    for (const char *p = v->languages; p && *p;) {
        const int priority = static_cast<unsigned char>(*p++);
        const size_t length = strlen(p);
        out.push_back({QString::fromUtf8(p, qsizetype(length)), priority});
        p += length + 1;
    }
    return out;
}

// espeak-ng writes voice names with underscores for spaces.
QString displayName(const char *name)
{
    return QString::fromUtf8(name ? name : "").replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace

// The engine is never deleted, so the post routine is what ends its thread.
SpeechEngine &SpeechEngine::instance()
{
    static SpeechEngine *engine = [] {
        auto *e = new SpeechEngine;
        // Stopped while the application still exists, before static objects go.
        qAddPostRoutine([] { SpeechEngine::instance().stop(); });
        return e;
    }();
    return *engine;
}

SpeechEngine::SpeechEngine()
    : m_thread([this] { run(); })
{ }

SpeechEngine::~SpeechEngine()
{
    stop();
}

// Cancelling the running stream lets onSynth() break off at its next chunk, so the join need not
// wait for a whole sentence. A second call finds nothing to join.
void SpeechEngine::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const Job &job : m_jobs)
            job.stream->cancel();
        m_jobs.clear();
        if (m_running)
            m_running->cancel();
    }
    // The lock is released by now: run() needs it to finish its job and see m_stopping.
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Must not be called on the worker before m_started is set, as it would wait for itself.
void SpeechEngine::waitUntilStarted()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_started; });
}

bool SpeechEngine::isAvailable()
{
    waitUntilStarted();
    return m_available;
}

QString SpeechEngine::errorString()
{
    waitUntilStarted();
    return m_error;
}

const VoiceCatalog &SpeechEngine::voices()
{
    waitUntilStarted();
    return m_voices;
}

int SpeechEngine::sampleRate()
{
    waitUntilStarted();
    return m_sampleRate;
}

void SpeechEngine::synthesize(
    std::shared_ptr<SpeechStream> stream, QByteArray utf8Text, QByteArray voiceIdentifier, int rate)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(
            {std::move(stream), std::move(utf8Text), std::move(voiceIdentifier), rate});
    }
    // Callers in waitUntilStarted() share this condition, and notify_one() could wake one of them
    // instead of the worker.
    m_wake.notify_all();
}

void SpeechEngine::run()
{
    startLibrary();
    {
        std::lock_guard lock(m_mutex);
        // Set even when the library failed to start, or every getter would wait for ever.
        m_started = true;
    }
    m_wake.notify_all();

    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock that removes the job, so stop() finds the stream either in
            // the queue or here.
            m_running = job.stream;
        }
        if (!job.stream->isCancelled())
            perform(job);
        std::lock_guard lock(m_mutex);
        m_running.reset();
    }
    if (m_available)
        espeak_Terminate();
}

// Leaving early keeps m_available false and m_error set; run() still serves its queue, and
// perform() fails each job with that text.
void SpeechEngine::startLibrary()
{
    // Without DONT_EXIT espeak-ng ends the whole program when its data is missing.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr,
        espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        m_error = QCoreApplication::translate("SpeechControl",
            "The speech engine espeak-ng cannot start: its data (espeak-ng-data) is missing "
            "or damaged, so there are no voices.");
        return;
    }
    m_sampleRate = rate;
    espeak_SetSynthCallback(onSynth);

    std::vector<VoiceCatalog::Voice> list;
    // The list belongs to espeak-ng and ends with a null pointer; names, identifiers and languages
    // are copied out of it.
    if (const espeak_VOICE **voices = espeak_ListVoices(nullptr)) {
        for (const espeak_VOICE **v = voices; *v; ++v)
            list.push_back(
                {displayName((*v)->name), QByteArray((*v)->identifier), languagesOf(*v)});
    }
    m_voices = VoiceCatalog(std::move(list));
    if (m_voices.count() == 0) {
        m_error = QCoreApplication::translate(
            "SpeechControl", "The speech engine espeak-ng has no voices installed.");
        return;
    }
    m_available = true;
}

void SpeechEngine::perform(const Job &job)
{
    if (!m_available) {
        job.stream->fail(m_error);
        return;
    }
    if (job.voice != m_currentVoice) {
        if (espeak_SetVoiceByName(job.voice.constData()) != EE_OK) {
            job.stream->fail(
                QCoreApplication::translate("SpeechControl", "The voice \"%1\" cannot be loaded.")
                    .arg(QString::fromUtf8(job.voice)));
            // Forgotten, so that the next job loads its voice anew whichever it asks for.
            m_currentVoice.clear();
            return;
        }
        m_currentVoice = job.voice;
        // Zero is below MinimumRate, so the comparison that follows sets the rate again even if
        // the job's rate is unchanged.
        m_currentRate = 0; // a new voice brings its own rate
    }
    if (job.rate != m_currentRate) {
        espeak_SetParameter(espeakRATE, job.rate, 0);
        m_currentRate = job.rate;
    }

    // The job shares ownership of the stream, which keeps this plain pointer valid throughout the
    // synthesis.
    current = job.stream.get();
    job.stream->beginSentence();
    // The size includes the closing zero, so "Hi" counts as 3. With synchronous output the call
    // returns only after the last onSynth().
    const espeak_ERROR result = espeak_Synth(job.text.constData(), size_t(job.text.size()) + 1, 0,
        POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    current = nullptr;
    // Checked before the result, so a cancelled sentence is reported neither as ended nor as
    // failed.
    if (job.stream->isCancelled())
        return;
    if (result != EE_OK)
        job.stream->fail(
            QCoreApplication::translate("SpeechControl", "espeak-ng could not speak a sentence."));
    else
        job.stream->endSentence();
}

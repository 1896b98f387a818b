#include "SpeechPlayer.h"

#include "ClockOutput.h"
#include "MouthShapeTable.h"
#include "NarrationTimeline.h"
#include "PulseOutput.h"
#include "SpeechEngine.h"
#include "SpeechStream.h"
#include "WordLocator.h"

namespace {
// A sound server that stops taking samples must not leave the control speaking
// for ever: after this long without progress the utterance counts as done.
constexpr int StalledTicks = 5000 / SpeechPlayer::TickMs;
// The output's clock moves in steps; waking sooner than this finds no new word.
constexpr int WordWakeMinimumMs = 4;
} // namespace

SpeechPlayer::SpeechPlayer(QObject *parent)
    : QObject(parent)
{
    m_clock.setInterval(TickMs);
    connect(&m_clock, &QTimer::timeout, this, &SpeechPlayer::tick);
    m_wordClock.setSingleShot(true);
    // Words start between ticks, so this timer asks for millisecond accuracy instead of Qt's
    // default coarse timing.
    m_wordClock.setTimerType(Qt::PreciseTimer);
    connect(&m_wordClock, &QTimer::timeout, this, [this] {
        if (m_stream && !m_paused)
            followWords(m_output->playedMs());
    });
}

SpeechPlayer::~SpeechPlayer()
{
    m_clock.stop();
    // The worker may still hold the stream through its job, so dropping the pointer alone would
    // leave it a wake-up that captures this player.
    if (m_stream)
        m_stream->cancel();
    m_stream.reset();
}

void SpeechPlayer::setOutputDevice(const QAudioDevice &device)
{
    // Must come before the delete: reset() discards through the old output. The next one is made
    // by ensureOutput() when needed.
    reset();
    delete m_output;
    m_output = nullptr;
    m_device = device;
}

bool SpeechPlayer::playsOnDevice()
{
    // Between utterances the answer is where the next one would go, asked of
    // the server now: it may have gone or come back since the last.
    if (!m_stream)
        prepareOutput();
    return m_output->isAudible();
}

void SpeechPlayer::speak(const QString &text, const QByteArray &voiceIdentifier, int rate)
{
    // Counted even when the text holds no sentence, so a serial matches the order of speak() calls
    // since the last reset().
    const int serial = m_textsSpoken++;
    SentenceSplitter sentences(text);
    if (sentences.atEnd())
        return;
    const bool starting = !m_stream;
    if (starting)
        begin();
    m_texts.push_back({std::move(sentences), voiceIdentifier, rate, serial});
    // The silence that lets the end play out now belongs after this text.
    m_tailQueued = false;
    m_tailLeft = 0;
    topUp();
    // After the first sentence is on its way: the output may ask the sound
    // server for a new stream meanwhile. Its samples are taken only later, from
    // the event loop.
    if (starting)
        m_output->restartClock();
    updateClock();
}

void SpeechPlayer::speakRecorded(const QByteArray &samples, const NarrationTimeline &timeline)
{
    if (m_stream)
        reset();
    const int serial = m_textsSpoken++;
    if (samples.size() < SpeechStream::BytesPerSample)
        return;
    begin();
    // The whole recording is one finished sentence of the stream, so the
    // output, pause, the end and a lost sound server go as for speech.
    m_stream->beginSentence();
    m_stream->appendAudio(reinterpret_cast<const qint16 *>(samples.constData()),
        int(samples.size() / SpeechStream::BytesPerSample));
    m_stream->endSentence();
    m_submitted = 1;
    for (const NarrationTimeline::Mark &mark : timeline.marks())
        m_timeline.add(mark.ms, mark.shape);
    for (const NarrationTimeline::Word &w : timeline.words())
        m_words.add({serial, w.start, w.length, w.sentenceStart, w.sentenceLength, w.ms});
    m_output->restartClock();
    updateClock();
}

void SpeechPlayer::pause()
{
    // Also holds with no output yet: ensureOutput() suspends the one it makes later.
    m_paused = true;
    if (m_output)
        m_output->suspend();
    m_wordClock.stop();
    updateClock();
    setShape(MouthShape::rest());
}

void SpeechPlayer::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    if (m_output)
        m_output->resume();
    updateClock();
    pump();
}

void SpeechPlayer::reset()
{
    const bool wasPaused = m_paused;
    m_paused = false;
    if (m_stream) {
        m_stream->cancel();
        m_stream.reset();
        if (m_output)
            m_output->discard();
    } else if (wasPaused && m_output) {
        // With no utterance there is nothing to discard, but pause() may have suspended the
        // output, and the next utterance needs it running.
        m_output->resume();
    }
    m_texts.clear();
    m_carry.clear();
    m_timeline.clear();
    m_speechBytes = 0;
    m_textsSpoken = 0;
    forgetWords();
    updateClock();
    setShape(MouthShape::rest());
}

void SpeechPlayer::begin()
{
    // topUp(), pump() and tick() use m_output unchecked while a stream exists, so the output comes
    // first.
    prepareOutput();
    m_stream = std::make_shared<SpeechStream>(SpeechEngine::instance().sampleRate());
    // Runs on the engine's thread; the stream clears it before this player goes.
    m_stream->setWakeUp([this] {
        // The stream calls this with its mutex held, and pump() takes that same mutex. A direct
        // call would deadlock, besides touching the player from the wrong thread.
        QMetaObject::invokeMethod(
            this,
            [this] {
                pump();
                topUp();
            },
            Qt::QueuedConnection);
    });
    m_submitted = 0;
    m_carry.clear();
    m_tailQueued = false;
    m_tailLeft = 0;
    m_utteranceBytes = 0;
    m_timeline.clear();
    m_sentences.clear();
    m_words.clear();
    m_lastPlayedMs = -1;
    m_stillTicks = 0;
}

// Unlike reset(), this keeps the pause flag, the text serials and the count of speech bytes, and
// leaves the output's samples alone.
void SpeechPlayer::finish()
{
    if (m_stream) {
        m_stream->cancel();
        m_stream.reset();
    }
    m_texts.clear();
    m_timeline.clear();
    forgetWords();
    updateClock();
    setShape(MouthShape::rest());
}

bool SpeechPlayer::wantsDevice() const
{
    return !m_device || !m_device->isNull();
}

void SpeechPlayer::prepareOutput()
{
    // The sound may be back since the device failed or was not there: each new
    // utterance tries again, on a fresh connection.
    if (m_output && wantsDevice() && !m_output->isAudible()) {
        // Keeps a failed() emitted during destruction from reaching replaceFailedOutput().
        m_output->disconnect(this);
        delete m_output;
        m_output = nullptr;
    }
    ensureOutput();
}

void SpeechPlayer::ensureOutput()
{
    if (m_output)
        return;
    const int sampleRate = SpeechEngine::instance().sampleRate();
    if (wantsDevice()) {
        // Qt names a PulseAudio sink by the server's own name for it.
        auto *pulse = new PulseOutput(m_device ? m_device->id() : QByteArray(), sampleRate, this);
        if (pulse->isOpen())
            m_output = pulse;
        else
            delete pulse;
    }
    // The fallback leaves m_output non-null on return. The clock is given bytes per second: 22050
    // Hz at 2 bytes a sample makes 44100.
    if (!m_output)
        m_output = new ClockOutput(sampleRate * SpeechStream::BytesPerSample, this);
    connect(m_output, &SpeechOutput::failed, this, &SpeechPlayer::replaceFailedOutput);
    if (m_paused)
        m_output->suspend();
}

void SpeechPlayer::replaceFailedOutput()
{
    // Called from inside the failing output's own signal: delete it later.
    SpeechOutput *old = m_output;
    old->disconnect(this);
    old->deleteLater();
    auto *clock = new ClockOutput(
        SpeechEngine::instance().sampleRate() * SpeechStream::BytesPerSample, this);
    // m_utteranceBytes keeps counting across the switch and tick() compares it with playedMs(), so
    // the clock must know what was already written.
    clock->continueFrom(m_utteranceBytes);
    if (m_paused)
        clock->suspend();
    m_output = clock;
}

void SpeechPlayer::topUp()
{
    // At most one sentence is with the engine: after 3 submitted and 2 done this returns, and
    // after 3 done it goes on.
    if (!m_stream || m_submitted > m_stream->sentencesDone())
        return;
    // With 9000 ms produced and 2500 played, the lead of 6500 is over the limit and nothing is
    // sent; at 3000 played it is exactly 6000 and the next sentence goes.
    if (m_stream->producedMs() - m_output->playedMs() > LookAheadMs)
        return;
    while (!m_texts.empty()) {
        Text &text = m_texts.front();
        const QString sentence = text.sentences.next();
        if (sentence.isEmpty()) {
            m_texts.pop_front();
            continue;
        }
        // One entry per submitted sentence, in the same order, so the index equals the sentence
        // number the stream gives its words.
        m_sentences.push_back({text.serial, text.sentences.lastStart(), sentence});
        SpeechEngine::instance().synthesize(m_stream, sentence.toUtf8(), text.voice, text.rate);
        ++m_submitted;
        return;
    }
}

void SpeechPlayer::pump()
{
    if (!m_stream)
        return;
    // Taking phonemes also re-arms the stream's wake-up, even when the output has no room and no
    // audio is taken below.
    for (const SpeechStream::Phoneme &p : m_stream->takePhonemes())
        m_timeline.add(p.ms, MouthShapeTable::forPhoneme(p.mnemonic));
    placeWords();

    qint64 free = m_output->bytesFree();
    while (free > 0) {
        // What the output refused last time goes first, or samples would be played out of order.
        if (m_carry.isEmpty())
            m_carry = m_stream->takeAudio(free);
        if (!m_carry.isEmpty()) {
            // The output may take only part: of 4000 bytes it accepts 1500, and the other 2500
            // stay in m_carry for the next round.
            const qint64 n = m_output->write(m_carry);
            if (n <= 0)
                break;
            m_carry.remove(0, n);
            m_utteranceBytes += n;
            m_speechBytes += n;
            free -= n;
            continue;
        }
        // The flag makes the tail be measured once; without it each pass would add more silence
        // and the utterance would not end.
        if (!m_tailQueued && allHandedOver()) {
            m_tailLeft = m_output->tailBytes();
            m_tailQueued = true;
        }
        if (m_tailLeft <= 0)
            break;
        const qint64 n = m_output->write(QByteArray(qMin(free, m_tailLeft), '\0'));
        if (n <= 0)
            break;
        m_tailLeft -= n;
        // Silence counts towards the utterance's length but not towards m_speechBytes.
        m_utteranceBytes += n;
        free -= n;
    }
}

bool SpeechPlayer::allHandedOver() const
{
    return m_texts.empty() && m_submitted == m_stream->sentencesDone()
        && m_stream->audioWaiting() == 0 && m_carry.isEmpty();
}

void SpeechPlayer::tick()
{
    pump();
    topUp();
    if (!m_stream)
        return;

    const QString error = m_stream->error();
    if (!error.isEmpty()) {
        // finish() comes before the signal, so a listener finds the player idle and can call
        // speak() at once. The message was copied because finish() drops the stream.
        finish();
        emit errorOccurred(error);
        return;
    }

    const qint64 played = m_output->playedMs();
    setShape(m_timeline.shapeAt(played), played);
    m_timeline.dropBefore(played);
    followWords(played);

    if (m_tailQueued && m_tailLeft <= 0 && allHandedOver()) {
        // Tail included: 88200 bytes at 22050 Hz are 88200 * 1000 / 44100 = 2000 ms.
        const qint64 writtenMs = m_utteranceBytes * 1000
            / (qint64(m_stream->sampleRate()) * SpeechStream::BytesPerSample);
        // Counts ticks in a row without progress. The limit is 5000 / 33 = 151, so the 152nd ends
        // the utterance. A pause stops the ticks and so does not count as a stall.
        m_stillTicks = played == m_lastPlayedMs ? m_stillTicks + 1 : 0;
        m_lastPlayedMs = played;
        if (played >= writtenMs || m_stillTicks > StalledTicks)
            finish();
    }
}

void SpeechPlayer::updateClock()
{
    if (m_stream && !m_paused) {
        // Starting a running QTimer begins its interval anew, so frequent speak() calls would keep
        // putting the tick off.
        if (!m_clock.isActive())
            m_clock.start();
    } else
        m_clock.stop();
}

void SpeechPlayer::setShape(const MouthShape &shape, qint64 atMs)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    m_shapeMs = atMs;
    emit mouthShapeChanged();
}

qint64 SpeechPlayer::heardMs() const
{
    return m_stream && m_output ? m_output->playedMs() : 0;
}

void SpeechPlayer::placeWords()
{
    for (const SpeechStream::Word &w : m_stream->takeWords()) {
        if (w.sentence < 0 || w.sentence >= int(m_sentences.size()))
            continue;
        const Sentence &s = m_sentences[size_t(w.sentence)];
        const WordLocator::Span span = WordLocator::wordOfEvent(s.words, w.codePoint);
        // Positions become relative to the whole text: a word at 6 in a sentence starting at 40 is
        // stored at 46.
        if (span.isValid())
            m_words.add({s.text, s.start + span.start, span.length, s.start, s.words.size(), w.ms});
    }
}

void SpeechPlayer::followWords(qint64 played)
{
    setHeardWord(m_words.wordAt(played));
    m_words.dropBefore(played);
    const qint64 next = m_words.nextStartAfter(played);
    // A word due in 10 ms wakes in 10, one due in 2 ms in 4, and one due in 200 ms in 33, after
    // which the wait is worked out again.
    if (next < 0 || m_paused)
        m_wordClock.stop();
    else
        m_wordClock.start(int(qBound(qint64(WordWakeMinimumMs), next - played, qint64(TickMs))));
}

void SpeechPlayer::setHeardWord(const HeardWord &word)
{
    if (word.samePlace(m_heard))
        return;
    m_heard = word;
    emit heardWordChanged();
}

void SpeechPlayer::forgetWords()
{
    m_sentences.clear();
    m_words.clear();
    m_wordClock.stop();
    setHeardWord({});
}

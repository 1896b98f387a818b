/*
 * Buffers one utterance between two threads under a single mutex. For each sentence the worker
 * calls beginSentence(), adds events and audio, then closes with endSentence() or fail(); the
 * player takes whatever has gathered. Times come from the count of samples produced, so they stay
 * on the audio's own clock.
 */
#include "SpeechStream.h"

SpeechStream::SpeechStream(int sampleRate)
    : m_sampleRate(sampleRate > 0 ? sampleRate : 22050)
{ }

void SpeechStream::beginSentence()
{
    std::lock_guard lock(m_mutex);
    // With 44100 samples produced at 22050 Hz the sentence starts at 2000 ms, and a phoneme 150 ms
    // into it is stored at 2150.
    m_sentenceStartMs = m_producedSamples * 1000 / m_sampleRate;
}

void SpeechStream::addPhoneme(int msIntoSentence, const QByteArray &mnemonic)
{
    std::lock_guard lock(m_mutex);
    m_phonemes.push_back({m_sentenceStartMs + qMax(0, msIntoSentence), mnemonic});
}

void SpeechStream::addWord(int msIntoSentence, int codePoint)
{
    std::lock_guard lock(m_mutex);
    // The count of finished sentences is also the index, from 0, of the one in progress.
    m_words.push_back({m_sentenceStartMs + qMax(0, msIntoSentence), m_sentencesDone, codePoint});
}

void SpeechStream::appendAudio(const qint16 *samples, int count)
{
    if (count <= 0)
        return;
    std::lock_guard lock(m_mutex);
    // Compact now and then instead of on every read: reads are small and frequent.
    if (m_readPos > 256 * 1024 && m_readPos * 2 > m_audio.size()) {
        // Over half the buffer has been read by now, so fewer bytes move than are dropped: with
        // 300000 of 500000 read, 200000 move.
        m_audio.remove(0, m_readPos);
        m_readPos = 0;
    }
    m_audio.append(reinterpret_cast<const char *>(samples), qsizetype(count) * BytesPerSample);
    m_producedSamples += count;
    wakeLocked();
}

void SpeechStream::endSentence()
{
    std::lock_guard lock(m_mutex);
    // The mouth closes when the sentence's sound ends, whatever the last phoneme was.
    m_phonemes.push_back({m_producedSamples * 1000 / m_sampleRate, QByteArray("_")});
    ++m_sentencesDone;
    wakeLocked();
}

void SpeechStream::fail(const QString &message)
{
    std::lock_guard lock(m_mutex);
    m_error = message;
    // Counted as done, so a caller comparing counts does not wait for ever.
    ++m_sentencesDone;
    wakeLocked();
}

void SpeechStream::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(m_mutex);
    m_wakeUp = std::move(wakeUp);
}

void SpeechStream::cancel()
{
    // Set before waiting for the lock, so the worker can notice it without delay.
    m_cancelled = true;
    std::lock_guard lock(m_mutex);
    // Cleared under the lock, so the worker never wakes a player that is gone.
    m_wakeUp = nullptr;
}

QByteArray SpeechStream::takeAudio(qint64 maxBytes)
{
    std::lock_guard lock(m_mutex);
    // Cleared even if nothing is returned, so the next append can wake the player again.
    m_wakePending = false;
    const qint64 n = qMin<qint64>(maxBytes, m_audio.size() - m_readPos);
    if (n <= 0)
        return {};
    // Whole samples only.
    const qint64 whole = n - n % BytesPerSample;
    QByteArray out = m_audio.mid(m_readPos, whole);
    m_readPos += whole;
    return out;
}

std::vector<SpeechStream::Phoneme> SpeechStream::takePhonemes()
{
    std::lock_guard lock(m_mutex);
    m_wakePending = false;
    std::vector<Phoneme> out;
    out.swap(m_phonemes);
    return out;
}

std::vector<SpeechStream::Word> SpeechStream::takeWords()
{
    // Leaves m_wakePending alone; takeAudio() and takePhonemes() are what re-arm the wake-up.
    std::lock_guard lock(m_mutex);
    std::vector<Word> out;
    out.swap(m_words);
    return out;
}

qint64 SpeechStream::audioWaiting() const
{
    std::lock_guard lock(m_mutex);
    return m_audio.size() - m_readPos;
}

qint64 SpeechStream::producedMs() const
{
    std::lock_guard lock(m_mutex);
    return m_producedSamples * 1000 / m_sampleRate;
}

int SpeechStream::sentencesDone() const
{
    std::lock_guard lock(m_mutex);
    return m_sentencesDone;
}

QString SpeechStream::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

// Runs with the lock held, so cancel() cannot clear the wake-up meanwhile.
void SpeechStream::wakeLocked()
{
    if (m_wakePending || !m_wakeUp)
        return;
    // Ten appends before the next take cause one wake-up.
    m_wakePending = true;
    m_wakeUp();
}

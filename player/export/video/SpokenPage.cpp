#include "SpokenPage.h"

#include "CaptionCues.h"
#include "MediaDecoder.h"
#include "ShowSound.h"
#include "VideoEncoder.h"

namespace {

// How far ahead of the frame the speech is made: the mouth eases into a
// phoneme before it sounds, and the music starts gliding down before a voice.
constexpr qint64 AheadMs = 500;

} // namespace

SpokenPage::SpokenPage(const QString &text, const ShowScript &script, const ShowPage &page,
    ShowSound &sound, qint64 at)
    : m_speech(text, script, page)
    , m_text(text)
    , m_sound(sound)
    , m_at(at)
{ }

void SpokenPage::captionInto(CaptionCues *captions, qint64 atMs)
{
    m_captions = captions;
    m_captionsAt = atMs;
}

bool SpokenPage::reach(qint64 ms)
{
    m_mouth.dropBefore(ms);
    m_words.dropBefore(ms);
    SpeechRecorder::Sentence sentence;
    while (!m_speech.isDone() && m_speech.madeMs() <= ms + AheadMs) {
        if (!m_speech.next(&sentence))
            break;
        // Placed by its samples, not its rounded milliseconds, so sentences
        // follow each other without a gap in the sound.
        const qint64 rate = m_speech.sampleRate();
        m_sound.addSpeech(m_at + m_monoSamples * VideoEncoder::SampleRate / rate,
            MediaDecoder::fromMono(sentence.samples, int(rate)));
        m_monoSamples += sentence.samples.size() / 2;
        for (const SpeechRecorder::Phoneme &p : sentence.phonemes)
            m_mouth.add(p.ms, p.shape);
        for (const HeardWord &w : sentence.words)
            m_words.add(w);
        if (m_captions)
            m_captions->addWords(m_captionsAt, m_text, sentence.words);
    }
    if (m_captions && m_speech.isDone())
        m_captions->endReading(m_captionsAt + m_speech.madeMs());
    return m_speech.error().isEmpty();
}

bool SpokenPage::lastsBeyond(qint64 ms) const
{
    return !m_speech.isDone() || ms < m_speech.stayMs();
}

bool SpokenPage::isSpeaking(qint64 ms) const
{
    return !m_speech.isDone() || ms < m_speech.madeMs();
}

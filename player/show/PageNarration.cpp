/*
 * Reads a narration's sound whole as 16-bit mono samples and gives it out in pieces, each with the
 * mouth shapes and words that fall within it. open() has to succeed before the first next(): it
 * fills the samples and the timeline, either the one kept for this text or one aligned anew.
 * next() then moves three positions forward together, in the sound, the marks and the words, so an
 * opened narration is played through once, from start to end.
 */
#include "PageNarration.h"

#include "NarrationAligner.h"
#include "NarrationFiles.h"
#include "SoundFeatures.h"
#include "SoundFile.h"
#include "StopRequest.h"

#include <cstdlib>

namespace {

// A piece lasts about this long, cut within a second either side.
constexpr qsizetype PieceSamples = 4 * PageNarration::SampleRate;
constexpr qsizetype SlackSamples = PageNarration::SampleRate;
// The stretch whose loudness is weighed for a cut: 10 ms.
constexpr qsizetype WindowSamples = PageNarration::SampleRate / 100;

} // namespace

bool PageNarration::open(
    const QString &path, const QString &text, int voiceNumber, int wordsPerMinute, QString *error)
{
    SoundFile::Result sound = SoundFile::read(path, SampleRate);
    // Two bytes make one sample, so anything shorter holds none.
    if (sound.isValid() && sound.samples.size() < 2)
        sound.error = tr("It holds no sound.");
    if (!sound.isValid()) {
        *error = sound.error;
        return false;
    }
    m_samples = std::move(sound.samples);
    m_total = m_samples.size() / 2;
    QString ignored;
    // A stop asked from outside (Ctrl+C) ends a long alignment at its next stage.
    if (!m_timeline.load(NarrationFiles::wordsPath(path), &ignored) || !m_timeline.isFor(text))
        m_timeline = NarrationAligner::align(text, SoundFeatures::resampled(m_samples, SampleRate),
            voiceNumber, wordsPerMinute, StopRequest::flag())
                         .timeline;
    return true;
}

qsizetype PageNarration::cutAfter(qsizetype from) const
{
    const qsizetype total = m_total;
    // A rest of up to 5 seconds goes out whole. Beyond that the search below, which ends 5 seconds
    // after from, stays inside the samples.
    if (total - from <= PieceSamples + SlackSamples)
        return total;
    // Where the voice is quietest the pieces' seams are not heard.
    const auto *s = reinterpret_cast<const qint16 *>(m_samples.constData());
    const qsizetype first = from + PieceSamples - SlackSamples;
    const qsizetype last = from + PieceSamples + SlackSamples;
    qint64 sum = 0;
    for (qsizetype i = first; i < first + WindowSamples; ++i)
        sum += std::abs(s[i]);
    qint64 least = sum;
    qsizetype cut = first + WindowSamples / 2;
    for (qsizetype i = first + WindowSamples; i < last; ++i) {
        // The 10 ms window slides by one sample: the one entering is added and the one leaving
        // taken off, so the sum is not made afresh at each step.
        sum += std::abs(s[i]) - std::abs(s[i - WindowSamples]);
        if (sum < least) {
            least = sum;
            // Sample i is the window's last, so the cut falls in the middle of the quiet stretch.
            // Among equally quiet windows the earliest stays.
            cut = i - WindowSamples / 2;
        }
    }
    return cut;
}

bool PageNarration::next(SpeechRecorder::Sentence *piece)
{
    const qsizetype total = m_total;
    if (m_given >= total)
        return false;
    const qsizetype end = cutAfter(m_given);
    const bool last = end >= total;
    // Taken before m_given moves, as madeMs() is worked out from it.
    piece->startMs = madeMs();
    piece->samples = m_samples.mid(m_given * 2, (end - m_given) * 2);
    m_given = end;
    const qint64 endMs = madeMs();

    piece->phonemes.clear();
    const auto &marks = m_timeline.marks();
    // Stops at the first mark not before the piece's end, so the marks must be in order of time.
    // The last piece also takes those timed past the end of the sound.
    for (; m_mark < marks.size() && (last || marks[m_mark].ms < endMs); ++m_mark)
        piece->phonemes.push_back({marks[m_mark].ms, QByteArray(), marks[m_mark].shape});
    piece->words.clear();
    const auto &words = m_timeline.words();
    for (; m_word < words.size() && (last || words[m_word].ms < endMs); ++m_word) {
        const NarrationTimeline::Word &w = words[m_word];
        HeardWord heard;
        heard.text = 0;
        heard.start = w.start;
        heard.length = w.length;
        heard.sentenceStart = w.sentenceStart;
        heard.sentenceLength = w.sentenceLength;
        heard.ms = w.ms;
        piece->words.push_back(heard);
    }
    // The sound is let go here; m_total still answers for the length and the end.
    if (last)
        m_samples = QByteArray();
    return true;
}

qint64 PageNarration::keptMs(const QString &path)
{
    NarrationTimeline kept;
    QString ignored;
    return kept.load(NarrationFiles::wordsPath(path), &ignored) && kept.durationMs() > 0
        ? kept.durationMs()
        : -1;
}

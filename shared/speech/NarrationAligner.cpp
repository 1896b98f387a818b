/*
 * Turns a recording and its page text into a timeline of words and mouth shapes. The text is first
 * spoken by the synthesiser, and that reading is warped over the recording, which gives both a
 * rough clock and a test of whether the two match. Word starts then come from speech recognition
 * for English, or from the warp alone. Those starts anchor a ClockMap, which carries the
 * synthesiser's phonemes to their places in the recording. Whenever a stage finds the words
 * unusable, the mouth is drawn from loudness instead and the result carries a notice.
 */
#include "NarrationAligner.h"

#include "SoundFeatures.h"
#include "SpeechEngine.h"
#include "SpeechRecording.h"
#include "SphinxAlignment.h"
#include "SynthesisWarp.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

QString doesNotFollow()
{
    return NarrationAligner::tr(
        "The narration does not follow the page's text, so its words are not marked.");
}

// Above this the two sounds have too little in common to be the same words
// (measured: the same words in other voices, with echo and noise, stay below 1.5).
constexpr double MaximumWarpCost = 1.9;

constexpr qint64 msOfFrame(int frame)
{
    return qint64(frame) * SoundFeatures::FrameMs;
}

// Only the first language listed for the voice counts, so "en-gb" in front passes and "en" further
// back does not. When this is false, align leaves the starts empty and relies on the warp.
bool wantsSpeechRecognition(int voiceNumber)
{
    SpeechEngine &engine = SpeechEngine::instance();
    if (!engine.isAvailable() || !engine.voices().contains(voiceNumber))
        return false;
    const auto &languages = engine.voices().voice(voiceNumber).languages;
    return !languages.empty() && languages.front().tag.startsWith(QLatin1String("en"))
        && SphinxAlignment::isAvailable();
}

// Starts and ends in the recording of each synthesised word, found by speech
// recognition one sentence at a time: the warp tells roughly where each
// sentence lies, which keeps every grammar small and a slip in one sentence
// from spreading to the next. Words it cannot place keep -1.
template<typename Warped>
bool recognise(const QString &text, const SpeechRecording &synth,
    const std::vector<qint16> &samples, const Warped &warped, std::vector<qint64> &starts,
    std::vector<qint64> &ends)
{
    const auto &words = synth.words();
    starts.assign(words.size(), -1);
    ends.assign(words.size(), -1);
    constexpr qint64 Margin = 400;
    const qint64 heardMs = qint64(samples.size()) * 1000 / SoundFeatures::SampleRate;
    // Both counts decide the verdict at the end. Of 10 words at least 5 must be placed, and of
    // those 5 at least 4 must have a believable length.
    int placed = 0, plausible = 0;
    // Each pass takes one run of neighbouring words that share a sentenceStart, from first to last
    // inclusive.
    for (size_t first = 0; first < words.size();) {
        size_t last = first;
        while (
            last + 1 < words.size() && words[last + 1].sentenceStart == words[first].sentenceStart)
            ++last;
        std::vector<QByteArray> forms, pronunciations;
        for (size_t k = first; k <= last; ++k) {
            forms.push_back(
                SphinxAlignment::dictionaryForm(text.mid(words[k].start, words[k].length)));
            // What the synthesiser said for the word, in case the dictionary lacks it.
            const qint64 from = words[k].ms;
            // The range is half open, so the last word's end lies 1 ms past the duration; a
            // phoneme stamped exactly at the end still belongs to it.
            const qint64 to = k + 1 < words.size() ? words[k + 1].ms : synth.durationMs() + 1;
            std::vector<QByteArray> sounds;
            for (const SpeechRecording::Phoneme &p : synth.phonemes())
                if (p.ms >= from && p.ms < to)
                    sounds.push_back(p.mnemonic);
            pronunciations.push_back(SphinxAlignment::phonesOf(sounds));
        }
        // The warp is only roughly right, so the clip reaches 400 ms beyond the sentence on both
        // sides: a start warped to 5000 ms is cut from 4600. The last sentence runs to the end of
        // the recording.
        const qint64 from = std::max<qint64>(0, warped(words[first].ms) - Margin);
        const qint64 to = last + 1 < words.size()
            ? std::min(heardMs, warped(words[last + 1].ms) + Margin)
            : heardMs;
        const size_t a = size_t(from * SoundFeatures::SampleRate / 1000);
        // Rounding must not carry the clip past the samples. If the warp leaves no samples between
        // a and b, no spans result and the sentence's words keep -1.
        const size_t b = std::min(samples.size(), size_t(to * SoundFeatures::SampleRate / 1000));
        QString error;
        const std::vector<SphinxAlignment::Span> spans = b > a
            ? SphinxAlignment::align(forms, pronunciations,
                std::vector<qint16>(samples.begin() + qsizetype(a), samples.begin() + qsizetype(b)),
                &error)
            : std::vector<SphinxAlignment::Span>();
        for (size_t k = 0; k < spans.size(); ++k) {
            if (spans[k].ms < 0)
                continue;
            // Spans count from the start of the clip, so its offset is added to get back to the
            // recording's clock.
            starts[first + k] = from + spans[k].ms;
            ends[first + k] = from + spans[k].endMs;
            ++placed;
            const qint64 length = spans[k].endMs - spans[k].ms;
            // A spoken word lasting under 20 ms or over 2 s is a sign of a forced match; it keeps
            // its place but counts against the verdict.
            if (length >= 20 && length <= 2000)
                ++plausible;
        }
        first = last + 1;
    }
    // A grammar forced onto other words squeezes most of them to nothing.
    return placed * 2 >= int(words.size()) && plausible * 5 >= placed * 4;
}

// The synthesis's clock laid onto the recording's, through anchors in time order.
class ClockMap
{
public:
    // Drops an anchor whose synthesis time does not grow or whose recording time goes back. The
    // strict growth keeps the division in operator() from dividing by zero. Equal recording times
    // are allowed and squeeze that stretch into one instant.
    void add(qint64 synthMs, qint64 recordingMs)
    {
        if (!m_points.empty()
            && (synthMs <= m_points.back().first || recordingMs < m_points.back().second))
            return;
        m_points.push_back({synthMs, recordingMs});
    }
    // Interpolates between the two anchors around ms, and runs at the synthesis's own pace outside
    // them. With anchors (100, 300) and (200, 500), 150 gives 300 + 50 * 200 / 100 = 400, 50 gives
    // 250 and 260 gives 560. Without anchors the time comes back unchanged.
    qint64 operator()(qint64 ms) const
    {
        if (m_points.empty())
            return ms;
        auto after = std::upper_bound(m_points.begin(), m_points.end(), ms,
            [](qint64 at, const std::pair<qint64, qint64> &p) { return at < p.first; });
        if (after == m_points.begin())
            return std::max<qint64>(0, m_points.front().second - (m_points.front().first - ms));
        if (after == m_points.end())
            return m_points.back().second + (ms - m_points.back().first);
        const auto &a = *(after - 1);
        const auto &b = *after;
        return a.second + (ms - a.first) * (b.second - a.second) / (b.first - a.first);
    }

private:
    std::vector<std::pair<qint64, qint64>> m_points;
};

// The synthesised phonemes' shapes at their places in the recording, the
// mouth shut wherever the recording is silent.
void addPhonemeMouth(NarrationTimeline &timeline, const SpeechRecording &synth,
    const ClockMap &clock, const std::vector<bool> &speech)
{
    std::vector<NarrationTimeline::Mark> shapes;
    for (const SpeechRecording::Phoneme &p : synth.phonemes())
        shapes.push_back({clock(p.ms), p.shape});
    // Phonemes that land on the same millisecond keep their spoken order, so the later one wins
    // below.
    std::stable_sort(
        shapes.begin(), shapes.end(), [](const auto &a, const auto &b) { return a.ms < b.ms; });
    const auto speaking = [&](qint64 ms) {
        const size_t frame = size_t(ms / SoundFeatures::FrameMs);
        return frame < speech.size() && speech[frame];
    };
    size_t next = 0;
    MouthShape current = MouthShape::rest();
    bool wasSpeaking = false;
    for (size_t frame = 0; frame < speech.size(); ++frame) {
        const qint64 ms = msOfFrame(int(frame));
        const qint64 end = ms + SoundFeatures::FrameMs;
        bool changed = false;
        // Shapes are used up during silence too, so the mouth has the right one when speech
        // resumes. If several start within one frame, only the last is shown.
        while (next < shapes.size() && shapes[next].ms < end) {
            current = shapes[next].shape;
            ++next;
            changed = true;
        }
        const bool now = speaking(ms);
        // Silence has put the mouth at rest, so the current shape must be marked again when speech
        // returns, even if no new phoneme begins there.
        if (now && (changed || !wasSpeaking))
            timeline.addMark(ms, current);
        else if (!now && wasSpeaking)
            timeline.addMark(ms, MouthShape::rest());
        wasSpeaking = now;
    }
    // A recording that ends in mid-speech would otherwise leave the mouth open.
    if (wasSpeaking)
        timeline.addMark(msOfFrame(int(speech.size())), MouthShape::rest());
}

} // namespace

void NarrationAligner::addLoudnessMouth(
    NarrationTimeline &timeline, const std::vector<qint16> &samples)
{
    const SoundFeatures features = SoundFeatures::of(samples);
    const std::vector<bool> speech = features.speech();
    float loudest = -90.0f;
    for (int i = 0; i < features.frames(); ++i)
        if (speech[size_t(i)])
            loudest = std::max(loudest, features.energy(i));
    constexpr int Step = 4; // the lips move every 40 ms
    bool open = false;
    for (int i = 0; i < features.frames(); i += Step) {
        int speaking = 0;
        float level = -90.0f;
        // The level is taken over all frames of the step, silent ones included, so it can exceed
        // the loudest speech frame; the clamp below holds it to 1.
        for (int k = i; k < std::min(features.frames(), i + Step); ++k) {
            speaking += speech[size_t(k)] ? 1 : 0;
            level = std::max(level, features.energy(k));
        }
        // Two speaking frames are enough to open the mouth, also in a shorter step at the end of
        // the recording.
        if (speaking * 2 >= Step) {
            // 30 dB below the loudest is barely open.
            const float t = std::clamp((level - (loudest - 30.0f)) / 30.0f, 0.0f, 1.0f);
            MouthShape shape;
            // At 15 dB below the loudest, t is 0.5, which gives an opening of 0.525 and teeth of
            // 0.15. The loudest speech opens to 0.9.
            shape.open = 0.15f + 0.75f * t;
            shape.teeth = 0.3f * t;
            timeline.addMark(msOfFrame(i), shape);
            open = true;
        } else if (open) {
            timeline.addMark(msOfFrame(i), MouthShape::rest());
            open = false;
        }
    }
    if (open)
        timeline.addMark(msOfFrame(features.frames()), MouthShape::rest());
}

NarrationAligner::Result NarrationAligner::align(const QString &text,
    const std::vector<qint16> &samples, int voiceNumber, int rate, const std::atomic<bool> *cancel)
{
    Result result;
    NarrationTimeline &timeline = result.timeline;
    timeline.setText(text);
    timeline.setDurationMs(qint64(samples.size()) * 1000 / SoundFeatures::SampleRate);
    // Also records the answer in the result, so a caller can tell an abandoned timeline from a
    // finished one. Without a cancel flag it stays false.
    const auto cancelled = [&] {
        result.cancelled = cancel && cancel->load();
        return result.cancelled;
    };
    // Each use comes before a method is set or a word added, so the timeline keeps an empty method
    // and no words, while its digest and duration are already in place.
    const auto mouthOnly = [&](const QString &why) {
        result.notice = why;
        addLoudnessMouth(timeline, samples);
        return result;
    };

    const SoundFeatures recording = SoundFeatures::of(samples);
    const std::vector<bool> speech = recording.speech();
    if (std::find(speech.begin(), speech.end(), true) == speech.end())
        return mouthOnly(tr("The narration holds no speech."));
    // Tested before the synthesis and the warp, so an overlong recording costs no more than its
    // loudness.
    if (timeline.durationMs() > MaximumAlignedMs)
        return mouthOnly(tr("The narration is too long for its words to be marked."));
    if (cancelled())
        return result;

    const SpeechRecording synth = SpeechRecording::recordWithVoice(text, voiceNumber, rate);
    if (!synth.isValid() || synth.words().empty())
        return mouthOnly(tr("The page has no words to mark."));
    if (cancelled())
        return result;

    // Laying the synthesis over the recording also tells whether the two say
    // the same words at all.
    const SoundFeatures synthesis
        = SoundFeatures::of(SoundFeatures::resampled(synth.samples(), synth.sampleRate()));
    const SynthesisWarp::Result warp = SynthesisWarp::warp(synthesis, recording);
    if (warp.recordingFrame.empty() || warp.cost > MaximumWarpCost)
        return mouthOnly(doesNotFollow());
    if (cancelled())
        return result;

    const auto &words = synth.words();
    // Looks up the recording frame for a synthesis time, to the precision of one frame. Times past
    // the last frame take the last one. The clamp needs at least one frame, which the check above
    // ensures.
    const auto warped = [&](qint64 synthMs) {
        const int frame = std::clamp(
            int(synthMs / SoundFeatures::FrameMs), 0, int(warp.recordingFrame.size()) - 1);
        return msOfFrame(warp.recordingFrame[size_t(frame)]);
    };
    // For both lists -1 means not known. Starts left empty tell the code below that the recogniser
    // was not used; after recognition they hold one entry per word, and there is at least one
    // word.
    std::vector<qint64> ends;
    std::vector<qint64> starts;
    // English the recogniser cannot follow through most of the page says
    // something else: the warp lays any speech over any other.
    if (wantsSpeechRecognition(voiceNumber)
        && !recognise(text, synth, samples, warped, starts, ends))
        return mouthOnly(doesNotFollow());
    if (cancelled())
        return result;
    ClockMap clock;
    if (!starts.empty()) {
        timeline.setMethod(QStringLiteral("speech"));
        // Words the recogniser could not place take the warp's time.
        for (size_t k = 0; k < words.size(); ++k)
            if (starts[k] < 0)
                starts[k] = warped(words[k].ms);
        // Recognised sentences overlap at their margins; keep the order.
        for (size_t k = 1; k < words.size(); ++k)
            starts[k] = std::max(starts[k], starts[k - 1]);
    } else {
        timeline.setMethod(QStringLiteral("synthesis"));
        for (size_t k = 0; k < words.size(); ++k)
            starts.push_back(warped(words[k].ms));
        ends.assign(words.size(), -1);
    }
    for (size_t k = 0; k < words.size(); ++k) {
        clock.add(words[k].ms, starts[k]);
        const qint64 next = k + 1 < words.size() ? starts[k + 1] : timeline.durationMs();
        // Without a recognised end the word lasts until the next one starts, or until the
        // recording ends. A start moved later to keep the order may pass its own recognised end;
        // addWord then raises the end to the start.
        const qint64 end = ends[k] >= 0 ? ends[k] : next;
        timeline.addWord({starts[k], end, words[k].start, words[k].length, words[k].sentenceStart,
            words[k].sentenceLength});
    }
    // Must come after the loop, because the clock needs the anchors of the whole text.
    addPhonemeMouth(timeline, synth, clock, speech);
    return result;
}

// Follows narrations whose word times are known, and prints against the goals:
//  1. word start error, English (speech recognition): median <= 50 ms, 90th percentile <= 150 ms;
//  2. word start error, French (the synthesis laid over the recording): median <= 250 ms;
//  3. alignment time against the narration's length: <= 0.3x;
//  4. the mouth open while speech is heard and shut in pauses: >= 90 % of 40 ms frames.
#include "NarrationAligner.h"
#include "NarrationSamples.h"
#include "SoundFeatures.h"
#include "SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using NarrationSamples::Narration;

// Sums over the narrations of one language. Errors are pooled word by word, so a long narration
// weighs more than a short one.
struct Tally
{
    std::vector<double> errors;
    double alignSeconds = 0.0;
    double heardSeconds = 0.0;
    int frames = 0;
    int agreeing = 0;
    int unplaced = 0;
};

double percentile(std::vector<double> v, double p)
{
    // With no errors to judge, the huge value makes the goal fail instead of passing unmeasured.
    if (v.empty())
        return 1e9;
    std::sort(v.begin(), v.end());
    // For 10 values, 0.5 picks index 5 and 0.9 index 9; the min keeps a p of 1 inside the vector.
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Voices are numbered from 1. The first one listing the tag wins, and without a match the
// catalogue's default is used.
int voiceFor(const QString &tag)
{
    const VoiceCatalog &voices = SpeechEngine::instance().voices();
    for (int n = 1; n <= voices.count(); ++n)
        for (const auto &language : voices.voice(n).languages)
            if (language.tag == tag)
                return n;
    return voices.defaultNumber();
}

// Aligns one narration, prints its line and adds its figures to the tally. One without sound is
// reported and leaves the tally as it was.
void follow(const Narration &n, int voice, Tally &tally)
{
    if (n.heard.empty()) {
        std::printf("  %-28s not made\n", qPrintable(n.name));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // The aligner gets the text and the noisy sound but not the known word times; the clock covers
    // this call alone.
    const NarrationAligner::Result result = NarrationAligner::align(n.text, n.heard, voice, 175);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double length = double(n.heard.size()) / SoundFeatures::SampleRate;
    tally.alignSeconds += seconds;
    tally.heardSeconds += length;

    std::vector<double> errors;
    const auto &words = result.timeline.words();
    for (const NarrationSamples::Word &truth : n.words) {
        // Words are paired by their exact start in the text, not by order, so one left out does
        // not shift the rest.
        const auto it = std::find_if(words.begin(), words.end(),
            [&](const NarrationTimeline::Word &w) { return w.start == truth.start; });
        if (it == words.end()) {
            // A word the aligner did not place adds no error, so it is counted apart and does not
            // show in the percentiles.
            ++tally.unplaced;
            continue;
        }
        errors.push_back(double(std::abs(it->ms - truth.ms)));
    }
    tally.errors.insert(tally.errors.end(), errors.begin(), errors.end());

    // Heard: the clean narration's own speech frames, 40 ms at a time.
    const std::vector<bool> speech = SoundFeatures::of(n.clean).speech();
    // Steps over four speech frames of 10 ms at a time; a remainder shorter than 40 ms is left
    // out.
    for (size_t f = 0; f + 4 <= speech.size(); f += 4) {
        const int speaking = int(
            std::count(speech.begin() + qsizetype(f), speech.begin() + qsizetype(f) + 4, true));
        // Lips shut for a moment inside a word (m, b, p) still count as speaking.
        bool open = false;
        // The mouth is looked at in the middle of each 10 ms: f = 8 and k = 0 ask for 85 ms. One
        // open look is enough for the whole 40 ms.
        for (int k = 0; k < 4; ++k)
            open = open || result.timeline.shapeAt(qint64(f + size_t(k)) * 10 + 5).open > 0.05f;
        tally.frames += 1;
        // Speech in at least two of the four frames counts as speaking; the frame agrees when both
        // are true or both false.
        tally.agreeing += ((speaking >= 2) == open) ? 1 : 0;
    }
    std::printf(
        "  %-28s %5.1f s  %-9s words %3zu/%3zu  median %4.0f ms  p90 %4.0f ms  in %.2fx%s%s\n",
        qPrintable(n.name), length, qPrintable(result.timeline.method()), errors.size(),
        n.words.size(), percentile(errors, 0.5), percentile(errors, 0.9), seconds / length,
        result.notice.isEmpty() ? "" : "  ", qPrintable(result.notice));
}

// Prints a figure beside its goal and returns whether it was met. With atMost false the goal is a
// lower bound.
bool report(const char *what, double value, double goal, const char *unit, bool atMost = true)
{
    const bool met = atMost ? value <= goal : value >= goal;
    std::printf("%s: %.2f%s (goal %s %.2f%s): %s\n", what, value, unit, atMost ? "<=" : ">=", goal,
        unit, met ? "met" : "NOT MET");
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!SpeechEngine::instance().isAvailable()) {
        std::printf(
            "espeak-ng is not available: %s\n", qPrintable(SpeechEngine::instance().errorString()));
        return 1;
    }
    // These are the voices handed to the aligner; the samples below name their own voices and
    // speeds.
    const int english = voiceFor(QStringLiteral("en-us"));
    const int french = voiceFor(QStringLiteral("fr-fr"));

    // Kept apart because the two languages have different goals for the word start error.
    Tally en, fr;
    std::printf("English, speech recognition:\n");
    int i = 0;
    for (const QString &text : NarrationSamples::englishTexts()) {
        ++i;
        follow(NarrationSamples::espeak(
                   QStringLiteral("espeak f3 140 #%1").arg(i), text, "gmw/en-US+f3", 140),
            english, en);
        follow(NarrationSamples::espeak(
                   QStringLiteral("espeak m4 220 #%1").arg(i), text, "gmw/en+m4", 220),
            english, en);
        // When flite is not installed, these two print as not made and the English figures rest on
        // the espeak-ng samples.
        follow(NarrationSamples::flite(
                   QStringLiteral("flite slt #%1").arg(i), text, QStringLiteral("slt")),
            english, en);
        follow(NarrationSamples::flite(
                   QStringLiteral("flite rms #%1").arg(i), text, QStringLiteral("rms")),
            english, en);
    }
    std::printf("French, synthesis laid over the recording:\n");
    i = 0;
    for (const QString &text : NarrationSamples::frenchTexts()) {
        ++i;
        follow(NarrationSamples::espeak(
                   QStringLiteral("espeak fr f2 140 #%1").arg(i), text, "roa/fr+f2", 140),
            french, fr);
        follow(NarrationSamples::espeak(
                   QStringLiteral("espeak fr m3 210 #%1").arg(i), text, "roa/fr+m3", 210),
            french, fr);
    }

    std::printf("\n");
    bool met = true;
    // Using &= still calls each report after a missed goal, so the whole list is printed.
    met &= report("English word start error, median", percentile(en.errors, 0.5), 50, " ms");
    met &= report(
        "English word start error, 90th percentile", percentile(en.errors, 0.9), 150, " ms");
    met &= report("French word start error, median", percentile(fr.errors, 0.5), 250, " ms");
    const double seconds = en.alignSeconds + fr.alignSeconds;
    const double heard = en.heardSeconds + fr.heardSeconds;
    // Total time over total length, so long narrations weigh in proportion, rather than a mean of
    // the single ratios.
    met &= report("Alignment time against the narration's length", seconds / heard, 0.3, "x");
    // The max avoids dividing by zero when no frame was compared; the share is then 0 and misses
    // the goal.
    const double agree = 100.0 * (en.agreeing + fr.agreeing) / std::max(1, en.frames + fr.frames);
    met &= report("Mouth open with speech, shut in pauses", agree, 90, " %", false);
    // Printed for the reader and held to no goal, so unplaced words do not change the exit status.
    std::printf("(words not placed: %d English, %d French)\n", en.unplaced, fr.unplaced);
    return met ? 0 : 1;
}

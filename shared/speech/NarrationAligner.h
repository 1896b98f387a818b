#pragma once

#include "NarrationTimeline.h"
#include <QCoreApplication>

#include <QString>

#include <atomic>
#include <vector>

// Makes the timeline of a page's recorded narration: when each word of the
// page's text is heard, and the mouth's shapes. English is followed by speech
// recognition held to the page's words; other languages, or English the
// recogniser cannot follow, by laying espeak-ng's own reading of the text in
// the page's voice over the recording. Where neither fits (the recording says
// something else, or nothing), the timeline has no words and the mouth
// follows the loudness alone. Blocks for a fraction of the recording's length:
// run it off the UI thread.
class NarrationAligner
{
    Q_DECLARE_TR_FUNCTIONS(NarrationAligner)

public:
    struct Result
    {
        NarrationTimeline timeline;
        // Why the words could not be placed; empty when they were.
        QString notice;
        bool cancelled = false;
    };

    // Longer recordings get a mouth but no words.
    static constexpr qint64 MaximumAlignedMs = 30 * 60 * 1000;

    // `samples` are 16-bit mono at SoundFeatures::SampleRate; the voice is
    // numbered as the player numbers them. `cancel` is checked between stages.
    static Result align(const QString &text, const std::vector<qint16> &samples, int voiceNumber,
        int rate, const std::atomic<bool> *cancel = nullptr);

    // The mouth from loudness alone: open as far as the voice is loud, shut
    // in pauses.
    static void addLoudnessMouth(NarrationTimeline &timeline, const std::vector<qint16> &samples);
};

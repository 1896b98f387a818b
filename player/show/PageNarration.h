#pragma once

#include "NarrationTimeline.h"
#include "SpeechRecorder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A page's recorded narration as an exporter plays it in place of the agent's
// own voice: its sound, read whole once for the page (an hour at most), given
// a few seconds at a time, each piece cut where the voice is quietest and
// carrying the mouth's shapes and the words heard in it. The words are the
// timeline kept beside the narration when it was made for the page's text;
// otherwise they are found here, before the first piece.
class PageNarration
{
    Q_DECLARE_TR_FUNCTIONS(PageNarration)

public:
    // Clear for a voice, and half the memory of the video's own rate.
    static constexpr int SampleRate = 24000;

    // False, with *error, when the file cannot be read as sound or holds none.
    bool open(const QString &path, const QString &text, int voiceNumber, int wordsPerMinute,
        QString *error);

    // The next piece; false once the whole narration is given.
    bool next(SpeechRecorder::Sentence *piece);
    qint64 madeMs() const { return m_given * 1000 / SampleRate; }
    qint64 durationMs() const { return m_total * 1000 / SampleRate; }
    const NarrationTimeline &timeline() const { return m_timeline; }

    // How long the narration lasts by the timeline kept beside it, without
    // reading its sound; -1 when that is not known.
    static qint64 keptMs(const QString &path);

private:
    qsizetype cutAfter(qsizetype from) const;

    QByteArray m_samples;
    qsizetype m_total = 0;
    qsizetype m_given = 0;
    NarrationTimeline m_timeline;
    size_t m_word = 0;
    size_t m_mark = 0;
};

#pragma once

#include "HeardWord.h"

#include <QByteArray>
#include <QString>

#include <vector>

class SpeechRecording;

// The captions of an exported show: one cue for each sentence the agent
// reads, from the moment its first word is heard until the next sentence
// begins or the reading ends, on the clock of the whole show. Written out as
// WebVTT, which video platforms, learning systems and players load.
class CaptionCues
{
public:
    struct Cue
    {
        qint64 startMs;
        qint64 endMs;
        // The sentence as read, on one line.
        QString text;
    };

    // Words of a page's text as they are heard, the reading beginning at
    // atMs; given in the order they are heard, a sentence at a time or all
    // at once. A sentence's cue stays open until the next one begins.
    void addWords(qint64 atMs, const QString &text, const std::vector<HeardWord> &words);
    // The reading heard up to endMs is over: its last cue ends there.
    void endReading(qint64 endMs);
    // A whole reading, heard from atMs on.
    void addReading(qint64 atMs, const QString &text, const SpeechRecording &speech);

    const std::vector<Cue> &cues() const { return m_cues; }
    // The cue heard at ms; "" between cues. Moments asked for in order are
    // answered at once.
    QString textAt(qint64 ms) const;

    QByteArray webVtt() const;
    // "My Show.webm" gives "My Show.vtt", beside it.
    static QString webVttPath(const QString &videoPath);
    // A time as WebVTT writes it: "01:02:03.045".
    static QString timestamp(qint64 ms);

private:
    // Ends the open cue at ms; one that would last no time is dropped.
    void close(qint64 ms);

    std::vector<Cue> m_cues;
    bool m_open = false;
    qsizetype m_sentence = -1;
    mutable size_t m_last = 0;
};

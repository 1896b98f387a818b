#pragma once

#include "HeardWord.h"

#include <deque>

// The words of the speech queued so far, by the time each starts to be heard.
// Answers which word sounds at a moment of playback, and when the next begins.
class WordTimeline
{
public:
    // Times must not go back; an earlier time is moved up to the last one.
    // A word at the place of the one before is no new word; one that lies
    // before it in the same sentence is a stray event and is dropped.
    void add(HeardWord word);
    // The word heard at ms: the last one begun by then; none before the first.
    HeardWord wordAt(qint64 ms) const;
    // When the next word after ms begins; -1 when none is known yet.
    qint64 nextStartAfter(qint64 ms) const;
    // Forgets what lies wholly before ms, keeping the word still heard then.
    void dropBefore(qint64 ms);
    void clear() { m_words.clear(); }
    int size() const { return int(m_words.size()); }

private:
    std::deque<HeardWord> m_words;
};

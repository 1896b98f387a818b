#pragma once

#include "MouthShape.h"

#include <deque>

// The mouth shapes of the speech queued so far, by time from the start of the
// utterance. Answers which shape shows at a moment of playback; the mouth eases
// into each phoneme a little before it sounds, as real lips do.
class PhonemeTimeline
{
public:
    static constexpr qint64 EaseMs = 60;

    // Times must not go back; an earlier time is moved up to the last one.
    void add(qint64 ms, const MouthShape &shape);
    MouthShape shapeAt(qint64 ms) const;
    // Forgets what lies wholly before ms, keeping the shape still in force then.
    void dropBefore(qint64 ms);
    void clear() { m_marks.clear(); }
    int size() const { return int(m_marks.size()); }

private:
    struct Mark
    {
        qint64 ms;
        MouthShape shape;
    };
    std::deque<Mark> m_marks;
};

/*
 * Keeps mouth shapes in order of time and blends from the one in force towards the next as its
 * start draws near.
 */
#include "PhonemeTimeline.h"

#include <algorithm>

namespace {
float smoothstep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void PhonemeTimeline::add(qint64 ms, const MouthShape &shape)
{
    // shapeAt() searches by halves, which needs the times in order.
    if (!m_marks.empty())
        ms = std::max(ms, m_marks.back().ms);
    m_marks.push_back({ms, shape});
}

MouthShape PhonemeTimeline::shapeAt(qint64 ms) const
{
    const auto next = std::upper_bound(
        m_marks.begin(), m_marks.end(), ms, [](qint64 t, const Mark &m) { return t < m.ms; });
    const bool hasCurrent = next != m_marks.begin();
    // Before the first mark this start never limits the ease, so the mouth opens from rest over
    // the full EaseMs.
    const qint64 since = hasCurrent ? std::prev(next)->ms : ms - EaseMs;
    const MouthShape current = hasCurrent ? std::prev(next)->shape : MouthShape::rest();
    if (next == m_marks.end())
        return current;

    // Short phonemes ease over their whole length rather than jump.
    const qint64 easeFrom = std::max(since, next->ms - EaseMs);
    if (ms <= easeFrom)
        return current;
    // With marks at 100 and 140, easing starts at 100, so 120 gives 0.5. The divisor is above zero
    // because next lies after ms.
    const float t = float(ms - easeFrom) / float(next->ms - easeFrom);
    return MouthShape::blend(current, next->shape, smoothstep(t));
}

void PhonemeTimeline::dropBefore(qint64 ms)
{
    while (m_marks.size() > 1 && m_marks[1].ms <= ms)
        m_marks.pop_front();
}

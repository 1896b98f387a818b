#pragma once

#include <QtGlobal>

// How open the mouth is at one moment, in figures relative to the mouth's own
// rectangle, so the same shape fits any agent.
struct MouthShape
{
    float open = 0.0f; // 0 closed .. 1 the largest opening the agent allows
    float width = 1.0f; // 1 relaxed; below 1 rounded (o, u, w), above 1 spread (ee, s)
    float teeth = 0.0f; // 0 hidden .. 1 the upper teeth fully shown
    float tongue = 0.0f; // 0 lying low .. 1 raised to the teeth (l, n, th)

    static MouthShape rest() { return {}; }

    // t = 0 gives a, t = 1 gives b.
    static MouthShape blend(const MouthShape &a, const MouthShape &b, float t)
    {
        const auto mix = [t](float x, float y) { return x + (y - x) * t; };
        return {mix(a.open, b.open), mix(a.width, b.width), mix(a.teeth, b.teeth),
            mix(a.tongue, b.tongue)};
    }

    // Differences below a hundredth cannot be seen, so they do not count as a change.
    bool operator==(const MouthShape &o) const
    {
        const auto same = [](float x, float y) { return qAbs(x - y) < 0.01f; };
        return same(open, o.open) && same(width, o.width) && same(teeth, o.teeth)
            && same(tongue, o.tongue);
    }
    bool operator!=(const MouthShape &o) const { return !(*this == o); }

    bool isRest() const { return *this == rest(); }
};

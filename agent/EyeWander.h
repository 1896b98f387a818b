#pragma once

#include <QPoint>

// One step of the wandering eyes, in twips: five twips in one of four
// directions, straight home, or no move; then kept within the agent's limits.
class EyeWander
{
public:
    struct Limits
    {
        int right = 0; // largest left position
        int left = 0; // smallest left position
        int lower = 0; // largest top position
        int upper = 0; // smallest top position
    };

    // m 1: right, 2: left, 3: down, 4: up, 5: home, 0: stay. The clamp runs
    // whatever m is, so eyes placed outside the limits are pulled in.
    static QPoint step(QPoint eyes, int m, QPoint home, const Limits &limits);
};

#pragma once

#include "AgentAnimation.h"
#include "MersenneRandom.h"

#include <QPoint>

struct AgentData;

// The agent's face and eyes on the clock of a show that is made into a file:
// the animation's timer ticks as in the player, from the moment the agent is
// loaded (its first tick half a second later), but at moments of the show,
// not of a wall clock.
class AgentMotion
{
public:
    explicit AgentMotion(const AgentData &agent);

    // Runs every tick due up to ms after the agent was loaded; time only goes on.
    void advanceTo(qint64 ms);

    // The picture number the face shows (1 .. 7), 0 for none.
    int face() const { return m_animation.shownFace(); }
    QPoint eyesTwips() const { return m_animation.eyesPosition(); }

private:
    AgentAnimation m_animation;
    MersenneRandom m_random;
    qint64 m_nextTick = AgentAnimation::LoadInterval;
};

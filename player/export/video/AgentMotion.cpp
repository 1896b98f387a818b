/*
 * Drives an agent's animation by a given time instead of a running timer: the constructor sets up
 * eyes and faces from the agent's data, and advanceTo() makes the ticks that are due.
 */
#include "AgentMotion.h"

#include "AgentFormat.h"
#include "AgentLoader.h"

AgentMotion::AgentMotion(const AgentData &agent)
{
    // As the agent window sets its animation up when it loads the agent.
    const AgentHeader &h = agent.header;
    const QPoint home(h.record(AgentFormat::EyesHomeLeft), h.record(AgentFormat::EyesHomeTop));
    m_animation.setEyes(home,
        {h.record(AgentFormat::EyesRightLimit), h.record(AgentFormat::EyesLeftLimit),
            h.record(AgentFormat::EyesLowerLimit), h.record(AgentFormat::EyesUpperLimit)});
    m_animation.setEyesPosition(home);
    m_animation.setEyesWander(h.eyesWander());
    std::array<int, 8> faces {};
    for (int k = 1; k <= 7; ++k)
        faces[k] = agent.pictures[size_t(k)].isNull() ? 0 : k;
    m_animation.setFaces(faces);
    m_animation.setInterval(AgentAnimation::LoadInterval);
}

void AgentMotion::advanceTo(qint64 ms)
{
    // The interval is asked after each tick, so a change made by the tick counts for the next one.
    while (m_nextTick <= ms) {
        m_animation.tick(m_random);
        m_nextTick += m_animation.interval();
    }
}

/*
 * Each tick draws one number that decides both the face and whether the eyes may step. The face
 * change runs first and can rewrite that number, so one draw never starts a return to neutral and
 * an eye step together. The timer's next delay is left in the interval.
 */
#include "AgentAnimation.h"

#include "RandomSource.h"

void AgentAnimation::setFaces(const std::array<int, 8> &handles)
{
    m_faces = handles;
    m_current = m_faces[1];
    m_shown = m_faces[1];
}

int AgentAnimation::expressionFor(int action)
{
    if (action >= 151 && action <= 210)
        return 2;
    if (action >= 101 && action <= 150)
        return 3;
    if (action >= 61 && action <= 100)
        return 4;
    if (action >= 31 && action <= 60)
        return 5;
    if (action >= 11 && action <= 30)
        return 6;
    if (action >= 1 && action <= 10)
        return 7;
    return 0;
}

void AgentAnimation::changeAction(int &action)
{
    if (action > 500)
        return;
    if (m_current != m_faces[1])
        action = 0;
    if (action == 0) {
        m_current = m_faces[1];
        m_interval = NeutralInterval;
    } else {
        m_interval = ExpressionInterval;
        // Numbers 211 to 500 belong to no band: the neutral face stays and just the interval
        // becomes 400 ms.
        if (const int picture = expressionFor(action))
            m_current = m_faces[picture];
    }
    m_shown = m_current;
}

void AgentAnimation::tick(RandomSource &random)
{
    int action = int(random.next() * 1000);
    changeAction(action);
    // A draw of 400 while an expression shows has become 0 by now, so the eyes rest; a draw of 700
    // leaves the expression up and lets them step.
    if (action >= 300 && m_wander) {
        const int m = int(random.next() * 6);
        m_eyes = EyeWander::step(m_eyes, m, m_home, m_limits);
    }
}

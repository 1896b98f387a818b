#include "StartVideoWatch.h"

void StartVideoWatch::start(qint64 nowMs)
{
    *this = StartVideoWatch();
    m_lastMoveMs = nowMs;
    m_stillSinceMs = nowMs;
}

StartVideoWatch::Step StartVideoWatch::tick(qint64 nowMs, qint64 positionMs)
{
    // Only a step forward counts: a restart puts the position back to the start.
    const bool moved = positionMs > m_lastPositionMs;
    m_lastPositionMs = positionMs;
    if (moved) {
        m_lastMoveMs = nowMs;
        m_stillSinceMs = nowMs;
        return Step::Wait;
    }
    if (nowMs - m_lastMoveMs >= GiveUpMs)
        return Step::End;
    if (nowMs - m_stillSinceMs >= StillMs && m_restarts < Restarts) {
        ++m_restarts;
        m_stillSinceMs = nowMs;
        return Step::Restart;
    }
    return Step::Wait;
}

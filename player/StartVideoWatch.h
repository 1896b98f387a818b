#pragma once

#include <QtGlobal>

// Decides, tick by tick, what becomes of a start video that does not move: a
// file GStreamer has loaded but not started is loaded again after a short
// stand (a few times in all), and a video that has not started, or has not
// moved, for GiveUpMs gives way to the show.
class StartVideoWatch
{
public:
    enum class Step { Wait, Restart, End };

    static constexpr qint64 StillMs = 1500;
    static constexpr qint64 GiveUpMs = 5000;
    static constexpr int Restarts = 3;

    // At the video's start: `nowMs` on any steady clock.
    void start(qint64 nowMs);
    // The player's position at `nowMs`; after Restart the caller loads the file
    // again.
    Step tick(qint64 nowMs, qint64 positionMs);

private:
    qint64 m_lastMoveMs = 0;
    qint64 m_stillSinceMs = 0;
    qint64 m_lastPositionMs = 0;
    int m_restarts = 0;
};

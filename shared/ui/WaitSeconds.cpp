#include "WaitSeconds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

void WaitSeconds(double seconds)
{
    QElapsedTimer clock; // monotonic: midnight and clock changes do not matter
    clock.start();
    const qint64 limitNs = qint64(std::ceil(qMax(seconds, 0.0) * 1e9));
    while (clock.nsecsElapsed() <= limitNs) {
        const qint64 leftMs = (limitNs - clock.nsecsElapsed()) / 1000000 + 1;
        // Sleep in the event loop rather than spin, waking for events or the deadline.
        QEventLoop loop;
        QTimer::singleShot(
            std::chrono::milliseconds(leftMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void DoEvents()
{
    QCoreApplication::processEvents();
}

/*
 * Simulates playback with two figures: the bytes taken so far and the time run, which is
 * m_runBeforeMs plus what m_clock has counted since its last restart. The time played is the
 * smaller of the two, and bytesFree() lets the writer keep at most BufferMs ahead of it.
 */
#include "ClockOutput.h"

// The fallback rate also keeps writtenMs() from dividing by zero.
ClockOutput::ClockOutput(int bytesPerSecond, QObject *parent)
    : SpeechOutput(parent)
    , m_bytesPerSecond(bytesPerSecond > 0 ? bytesPerSecond : 44100)
{
    restartClock();
}

void ClockOutput::continueFrom(qint64 writtenBytes)
{
    m_written = writtenBytes;
    m_runBeforeMs = writtenMs();
    m_clock.restart();
}

qint64 ClockOutput::bytesFree() const
{
    if (m_suspended)
        return 0;
    const qint64 room = (playedMs() + BufferMs) * m_bytesPerSecond / 1000 - m_written;
    // Rounded down to whole two-byte samples: at 44100 bytes a second an empty start has room for
    // 11025, so 11024 are offered.
    return qMax<qint64>(0, room - room % 2);
}

qint64 ClockOutput::write(const QByteArray &pcm)
{
    if (m_suspended)
        return 0;
    // After running dry the clock waits for the new samples instead of racing ahead.
    if (runMs() > writtenMs()) {
        m_runBeforeMs = writtenMs();
        m_clock.restart();
    }
    const qint64 n = qMin<qint64>(pcm.size(), bytesFree());
    m_written += n;
    return n;
}

void ClockOutput::suspend()
{
    if (m_suspended)
        return;
    // Must come before the flag is set, since runMs() leaves out the running clock once suspended.
    m_runBeforeMs = runMs();
    m_suspended = true;
}

void ClockOutput::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    m_clock.restart();
}

void ClockOutput::discard()
{
    m_suspended = false;
    restartClock();
}

void ClockOutput::restartClock()
{
    m_runBeforeMs = 0;
    m_written = 0;
    m_clock.restart();
}

qint64 ClockOutput::playedMs() const
{
    return qMin(runMs(), writtenMs());
}

qint64 ClockOutput::runMs() const
{
    return m_suspended ? m_runBeforeMs : m_runBeforeMs + m_clock.elapsed();
}

qint64 ClockOutput::writtenMs() const
{
    return m_written * 1000 / m_bytesPerSecond;
}

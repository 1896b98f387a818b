/*
 * Times an unattended show in which the owner does the page turning. Once start() has been called,
 * each pageShown() picks a clock: an unread page runs the single-shot timer for its length, while
 * a read page is polled until the voice falls silent or a limit passes, and then the same timer
 * runs the pause. Either way the timer emits nextPageDue once, so the show goes on only if the
 * owner answers with another pageShown().
 */
#include "KioskShow.h"

#include "PageTime.h"

KioskShow::KioskShow(std::function<bool()> speaking, QObject *parent)
    : QObject(parent)
    , m_speaking(std::move(speaking))
{
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, [this] {
        if (m_running)
            emit nextPageDue();
    });
    connect(&m_watch, &QTimer::timeout, this, &KioskShow::watchSpeech);
}

void KioskShow::start()
{
    m_running = true;
}

void KioskShow::stop()
{
    m_running = false;
    m_next.stop();
    m_watch.stop();
}

void KioskShow::pageShown(int words, int wordsPerMinute, bool read, qint64 readingMs)
{
    if (!m_running)
        return;
    m_next.stop();
    m_watch.stop();
    const int unreadMs = pageMs(words, wordsPerMinute, m_timing);
    if (!read) {
        m_next.start(unreadMs);
        return;
    }
    // The agent is not known to end; a reading that never does still gives way.
    m_readingLimitMs = readingMs >= 0 ? int(qMin<qint64>(readingMs, 24 * 3600 * 1000)) + 10000
                                      : 2 * unreadMs + 10000;
    // With a known reading of 30000 ms the limit is 40000; with none known and an unread time of
    // 8000 it is 26000. The one-day cap keeps the cast to int in range.
    m_reading.start();
    m_watch.start(m_timing.watchMs);
}

void KioskShow::watchSpeech()
{
    if (m_speaking() && m_reading.elapsed() < m_readingLimitMs)
        return;
    m_watch.stop();
    m_next.start(m_timing.pauseMs);
}

int KioskShow::nextRow(int row, int count)
{
    if (count <= 0)
        return -1;
    // Of 5 pages, row 2 gives 3, while rows 4 and -1 both give 0.
    return row < 0 || row >= count - 1 ? 0 : row + 1;
}

int KioskShow::pageMs(int words, int wordsPerMinute, const Timing &timing)
{
    return PageTime::unreadMs(words, wordsPerMinute, timing.shortestPageMs, timing.longestPageMs);
}

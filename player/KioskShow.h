#pragma once

#include "PageTime.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// The unattended show: each page is read, and a short pause after the agent
// has finished the next one follows; after the last page the first comes
// again. A page that is not read stays for a time fitting its length.
class KioskShow : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        int pauseMs = 2000; // after the agent has finished a page
        int shortestPageMs = PageTime::ShortestUnreadMs; // a page that is not read
        int longestPageMs = PageTime::LongestUnreadMs;
        int watchMs = 200; // how often the agent is asked whether it still speaks
    };

    // speaking: whether the agent is still reading the page.
    explicit KioskShow(std::function<bool()> speaking, QObject *parent = nullptr);

    void start();
    // Ends the show; the page shown stays.
    void stop();
    bool isRunning() const { return m_running; }

    void setTiming(const Timing &timing) { m_timing = timing; }
    const Timing &timing() const { return m_timing; }

    // A page is shown now. read: the agent has started reading it; words and
    // wordsPerMinute give the time it stays when it is not read. readingMs,
    // when known (a recorded narration), is how long the reading lasts.
    void pageShown(int words, int wordsPerMinute, bool read, qint64 readingMs = -1);

    // The page after row among count pages, the first after the last and
    // after the welcome page (-1); -1 when there are none.
    static int nextRow(int row, int count);
    // How long a page of that many words stays unread: as long as reading it
    // aloud would take, within the timing's bounds.
    static int pageMs(int words, int wordsPerMinute, const Timing &timing);

signals:
    void nextPageDue();

private:
    void watchSpeech();

    std::function<bool()> m_speaking;
    Timing m_timing;
    QTimer m_next;
    QTimer m_watch;
    QElapsedTimer m_reading;
    int m_readingLimitMs = 0;
    bool m_running = false;
};

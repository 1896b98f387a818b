/*
 * Checks the timing and order of an unattended page show. The first two tests call its static
 * functions with tables of numbers and need no timers. The others build a show, give it times of a
 * few milliseconds, report a page to it and count the signals that ask for the next one. The event
 * loop has to run for those signals, hence the waits.
 */
#include "player/KioskShow.h"

#include <QSignalSpy>
#include <QTest>

class tst_KioskShow : public QObject
{
    Q_OBJECT

private:
    static KioskShow::Timing quick()
    {
        KioskShow::Timing t;
        t.pauseMs = 20;
        t.shortestPageMs = 30;
        t.watchMs = 5;
        return t;
    }

private slots:
    void nextRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::newRow("welcome page to the first") << -1 << 3 << 0;
        QTest::newRow("on") << 0 << 3 << 1;
        QTest::newRow("last back to the first") << 2 << 3 << 0;
        QTest::newRow("one page") << 0 << 1 << 0;
        QTest::newRow("no pages") << -1 << 0 << -1;
    }

    void nextRow()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(int, next);
        QCOMPARE(KioskShow::nextRow(row, count), next);
    }

    void unreadPageTime_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("wordsPerMinute");
        QTest::addColumn<int>("ms");
        // 350 words at 175 a minute take 2 minutes, 120000 ms. Ten words would take about 3.4 s
        // and are raised to the least stay of 6000 ms; 100000 words would take over 9 hours and
        // are cut to 300000 ms.
        QTest::newRow("picture page") << 0 << 175 << 6000;
        QTest::newRow("a few words") << 10 << 175 << 6000;
        QTest::newRow("as long as reading it") << 350 << 175 << 120000;
        QTest::newRow("faster speech, shorter stay") << 350 << 350 << 60000;
        QTest::newRow("a book") << 100000 << 175 << 300000;
        // Zero is not taken as a speed: 700 words in 240000 ms comes to 175 a minute.
        QTest::newRow("no speed set: the voice's own") << 700 << 0 << 240000;
    }

    void unreadPageTime()
    {
        QFETCH(int, words);
        QFETCH(int, wordsPerMinute);
        QFETCH(int, ms);
        QCOMPARE(KioskShow::pageMs(words, wordsPerMinute, KioskShow::Timing()), ms);
    }

    void nextPageFollowsTheEndOfTheReading()
    {
        // The show's callback reads this by reference, so it is declared first and outlives the
        // show.
        bool speaking = true;
        KioskShow show([&speaking] { return speaking; });
        show.setTiming(quick());
        QSignalSpy due(&show, &KioskShow::nextPageDue);
        show.start();
        show.pageShown(3, 450, true);
        // Far longer than the pause and an unread page: still reading, no next page.
        QTest::qWait(200);
        QCOMPARE(due.size(), 0);
        speaking = false;
        QTRY_COMPARE(due.size(), 1);
    }

    void unreadPageStaysItsTime()
    {
        KioskShow show([] { return false; });
        show.setTiming(quick());
        QSignalSpy due(&show, &KioskShow::nextPageDue);
        show.start();
        show.pageShown(0, 175, false);
        QTRY_COMPARE(due.size(), 1);
    }

    void stoppedShowGoesNowhere_data()
    {
        QTest::addColumn<bool>("stopBeforePage");
        QTest::newRow("stopped while a page shows") << false;
        QTest::newRow("never started") << true;
    }

    void stoppedShowGoesNowhere()
    {
        QFETCH(bool, stopBeforePage);
        KioskShow show([] { return false; });
        show.setTiming(quick());
        QSignalSpy due(&show, &KioskShow::nextPageDue);
        // In the second row pageShown and stop reach a show that was never started; both must
        // leave it idle.
        if (!stopBeforePage)
            show.start();
        show.pageShown(0, 175, false);
        show.stop();
        QVERIFY(!show.isRunning());
        QTest::qWait(200);
        QCOMPARE(due.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_KioskShow)
#include "tst_kioskshow.moc"

/*
 * Starts the player inside the test process and reads back the trace it writes, to check that the
 * marks of start-up come in the right order and that the opening animation holds back ordinary
 * events. The trace's path goes into the environment before the first start, and both tests then
 * share that one file. Each test run therefore notes the line count before StartPlayer and looks
 * just at the marks written after it. The forms outlive a test function, so cleanup unloads them
 * before the next start.
 */
#include "AgentWindow.h"
#include "AppFolder.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "ProjectFixture.h"
#include "ScriptedPrompts.h"
#include "SoundOutputs.h"
#include "StartupTrace.h"
#include "TestMain.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/frmMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

// The player's start-up, seen through its trace: what is shown and played
// comes in the order the presenter is meant to see it, with or without a
// start video, however the start is made quick.
class tst_StartupOrder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_trace;

    // The names of the marks written since the given line, in order.
    QStringList marksSince(qsizetype line) const
    {
        // Read afresh on each call, since the player may have written more in the meantime. A
        // trace that cannot be opened counts as one without marks, so a waiting test simply tries
        // again.
        QFile file(m_trace);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList names;
        // The name is what follows the first space, so spaces within a name are kept. The piece
        // after the last newline is empty, has no space and is dropped.
        for (const QByteArray &l : file.readAll().split('\n').mid(line)) {
            const int space = l.indexOf(' ');
            if (space > 0 && l.mid(space + 1) != "animation frame")
                names.append(QString::fromUtf8(l.mid(space + 1)));
        }
        return names;
    }

    // Counts finished lines, which is the index marksSince needs: after three lines the count is
    // 3, and piece 3 of the split text is the fourth line.
    qsizetype linesSoFar() const
    {
        QFile file(m_trace);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    }

private slots:
    void initTestCase()
    {
        // Before the first mark: the trace reads its file name once.
        m_trace = m_dir.filePath(QStringLiteral("trace"));
        qputenv("ORVANTA_STARTUP_TRACE", QFile::encodeName(m_trace));
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
        // One sound output is reported whatever the machine has, so the outcome does not depend on
        // its hardware.
        SoundOutputs::setCountForTesting([] { return 1; });
    }

    void cleanup()
    {
        Module1::closeProjectFile();
        Forms::unloadMain();
        Forms::unloadVideo();
        Forms::unloadBackdrop();
        AgentWindow::unload();
    }

    void orderOfWhatIsShown_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QStringList>("order");
        const QStringList shown {QStringLiteral("main window shown"),
            QStringLiteral("animation start"), QStringLiteral("animation end"),
            QStringLiteral("agent shown"), QStringLiteral("welcome page spoken")};
        QTest::newRow("no video") << false
                                  << (QStringList {QStringLiteral("sound checked"),
                                          QStringLiteral("project read")}
                                      + shown);
        QTest::newRow("start video")
            << true
            << (QStringList {QStringLiteral("sound checked"), QStringLiteral("project read"),
                    QStringLiteral("video first frame")}
                + shown);
    }

    void orderOfWhatIsShown()
    {
        QFETCH(bool, video);
        QFETCH(QStringList, order);
        ScriptedPrompts prompts;
        // The process number in the name keeps test runs that go on at the same time from sharing
        // a lock.
        InstanceLock lock(
            QStringLiteral("OrvaplayOrderTest%1").arg(QCoreApplication::applicationPid()));
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        fixture.agentFile = QStringLiteral("Orvi.Agent");
        if (video) {
            fixture.startVideo = QStringLiteral("intro.ogv");
            fixture.dataFiles[fixture.startVideo]
                = QStringLiteral(ORVANTA_TEST_SOURCE_DIR "/fixtures/short.ogv");
        }
        const qsizetype before = linesSoFar();
        QCOMPARE(Module1::StartPlayer({fixture.write(m_dir.path(), QStringLiteral("Show.Ovd"))}, lock),
            Module1::Start::Running);
        // The last mark of both expected orders; once it is there, the earlier ones must be in the
        // file too.
        QTRY_VERIFY_WITH_TIMEOUT(marksSince(before).contains(QStringLiteral("welcome page spoken")),
            20000);

        const QStringList marks = marksSince(before);
        qsizetype at = -1;
        for (const QString &mark : order) {
            // A missing mark has index -1, which is never above the last position, so it fails
            // here as well. Indexes 0, 1 and 4 pass; 0, 4 and 1 fail at the third.
            const qsizetype next = marks.indexOf(mark);
            QVERIFY2(next > at, qPrintable(mark + QStringLiteral(" out of order: ") + marks.join(u',')));
            at = next;
        }
        // The backdrop covers the desktop before the main window comes.
        QVERIFY(marks.indexOf(QStringLiteral("backdrop shown"))
            < marks.indexOf(QStringLiteral("main window shown")));
    }

    // The opening animation lets no event of the program run, though the page
    // engine's work goes on behind it: a timer's ticks and calls queued from
    // another thread wait until the window opens.
    void noEventRunsDuringTheOpening()
    {
        ScriptedPrompts prompts;
        InstanceLock lock(
            QStringLiteral("OrvaplayQuietTest%1").arg(QCoreApplication::applicationPid()));
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, this, [] { StartupTrace::mark("test tick"); });
        ticks.start(1);
        // Atomic because the test's thread clears it while the posting thread reads it.
        std::atomic<bool> posting {true};
        std::thread poster([this, &posting] {
            while (posting) {
                // The queued call runs in the thread this object lives in, so it waits for the
                // same event loop as the timer.
                QMetaObject::invokeMethod(
                    this, [] { StartupTrace::mark("test queued call"); }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const qsizetype before = linesSoFar();
        const auto started
            = Module1::StartPlayer({fixture.write(m_dir.path(), QStringLiteral("Quiet.Ovd"))}, lock);
        QTRY_VERIFY_WITH_TIMEOUT(marksSince(before).contains(QStringLiteral("welcome page spoken")),
            20000);
        QTRY_VERIFY(marksSince(before).contains(QStringLiteral("welcome page loaded")));
        // Cleared before the join, which would otherwise wait for a loop that does not end.
        posting = false;
        poster.join();
        ticks.stop();
        QCOMPARE(started, Module1::Start::Running);

        const QStringList marks = marksSince(before);
        const qsizetype start = marks.indexOf(QStringLiteral("animation start"));
        const qsizetype end = marks.indexOf(QStringLiteral("animation end"));
        QVERIFY(start >= 0 && end > start);
        // The marks strictly between the two: for start 4 and end 7, two marks from index 5. The
        // check above matters, as a length of -1 would mean everything up to the end.
        const QStringList during = marks.mid(start + 1, end - start - 1);
        QVERIFY2(!during.contains(QStringLiteral("test tick"))
                && !during.contains(QStringLiteral("test queued call")),
            qPrintable(during.join(u',')));
        // Both kinds ran outside the animation, so their absence above means something.
        QVERIFY(marks.mid(end).contains(QStringLiteral("test tick")));
        QVERIFY(marks.mid(end).contains(QStringLiteral("test queued call")));
    }
};

ORVANTA_TEST_MAIN(tst_StartupOrder)
#include "tst_startuporder.moc"

#include "ExportLine.h"
#include "ExportRun.h"
#include "FixtureFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

// One export run in a child program, followed by what the child tells on
// its standard error; here the child is a stand-in that tells what a real
// export tells, in the same lines, and ends as the test asks.
class tst_ExportRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_app;

    QString program() const { return m_app.filePath(QStringLiteral("Orvaplay")); }

    // A file that is missing reads the same as an empty one, so a caller can poll for text the
    // child has yet to write; trimming takes off the line's end.
    QString beside(const QString &name) const
    {
        QFile f(m_app.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    // The mark is named after the output, "first.webm.go" for "first.webm", so it frees that one
    // run only. It may be written before the child starts.
    static void letGo(const QString &out) { writeFixtureFile(out + QStringLiteral(".go"), ""); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        QVERIFY(QFile::link(QStringLiteral(ORVANTA_EXPORT_STANDIN), program()));
    }

    // What each kind of line is read as, and the progress line written as read.
    void lineFormat_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("percent");
        const int progress = int(ExportLine::Kind::Progress);
        const int message = int(ExportLine::Kind::Message);
        const int told = int(ExportLine::Kind::Told);
        QTest::newRow("progress") << "page 2 of 5, 40 %" << progress << "page 2 of 5" << 40;
        // Only the last comma parts the step from its percent: 7 is taken off and "page 1 of 5, 3
        // minutes of speech" stays whole.
        QTest::newRow("a step with commas") << "page 1 of 5, 3 minutes of speech, 7 %" << progress
                                            << "page 1 of 5, 3 minutes of speech" << 7;
        QTest::newRow("done") << "the player is written, 100 %" << progress
                              << "the player is written" << 100;
        // 140 is beyond the whole, so nothing is split off: the full line is kept as told text and
        // the percent stays 0.
        QTest::newRow("more than the whole")
            << "page 1 of 2, 140 %" << told << "page 1 of 2, 140 %" << 0;
        QTest::newRow("percent without a step") << "40 %" << told << "40 %" << 0;
        // The leading "orvaplay: " is taken off, and the ", 40 %" within the quoted title does not
        // turn the message into progress.
        QTest::newRow("a message") << "orvaplay: The page \"River, 40 %\" cannot be shown."
                                   << message << "The page \"River, 40 %\" cannot be shown." << 0;
        QTest::newRow("told at the end") << "The video \"a.webm\" is made, 0:12 long." << told
                                         << "The video \"a.webm\" is made, 0:12 long." << 0;
    }

    void lineFormat()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, percent);
        const ExportLine parsed = ExportLine::parse(line);
        QCOMPARE(int(parsed.kind), kind);
        QCOMPARE(parsed.text, text);
        QCOMPARE(parsed.percent, percent);
        // Writing the parsed parts must give the very line that was read, or the program that
        // tells and the player that listens would drift apart.
        if (parsed.kind == ExportLine::Kind::Progress)
            QCOMPARE(ExportLine::progress(parsed.text, parsed.percent), line);
        if (parsed.kind == ExportLine::Kind::Message)
            QCOMPARE(ExportLine::message(parsed.text), line);
    }

    // Each way an export ends, as the run reports it.
    void ends_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("out"); // its name says how the stand-in ends
        QTest::addColumn<bool>("stop");
        QTest::addColumn<ExportRun::Outcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QString>("told"); // the last line told
        const QString warning
            = QStringLiteral("The music \"tune.mid\" plays in no browser: the page has none.");
        // The folder's path is known only at run time, so ends() puts the output path in place of
        // %1.
        QTest::newRow("video made") << "--export-video"
                                    << "show.webm" << false << ExportRun::Outcome::Done << ""
                                    << QStringList() << "The video \"%1\" is made, 0:12 long.";
        // A message followed by a good end is a warning; in the failed row below, the last message
        // becomes the error instead and the warnings stay empty.
        QTest::newRow("web page made, with a warning")
            << "--export-web"
            << "warn web" << false << ExportRun::Outcome::Done << "" << QStringList {warning}
            << "The show is in %1/index.html";
        QTest::newRow("failed, its last word is why")
            << "--export-video"
            << "fail.webm" << false << ExportRun::Outcome::Failed
            << "The page \"River\" cannot be shown." << QStringList() << "";
        QTest::newRow("crashed without a word")
            << "--export-web"
            << "crash" << false << ExportRun::Outcome::Failed << "The export ended unexpectedly."
            << QStringList() << "";
        QTest::newRow("stopped") << "--export-web"
                                 << "stopped" << true << ExportRun::Outcome::Cancelled << ""
                                 << QStringList() << "";
        // A child that has to be killed still counts as cancelled, not as a crash, because the
        // stop was asked for.
        QTest::newRow("stopped, ended outright when it does not stop")
            << "--export-video"
            << "stubborn.webm" << true << ExportRun::Outcome::Cancelled << "" << QStringList()
            << "";
    }

    void ends()
    {
        QFETCH(QString, option);
        QFETCH(QString, out);
        QFETCH(bool, stop);
        QFETCH(ExportRun::Outcome, outcome);
        QFETCH(QString, error);
        QFETCH(QStringList, warnings);
        QFETCH(QString, told);
        const QString path = m_app.filePath(out);
        // No project is written here: the path only has to reach the child unchanged.
        const QString project = m_app.filePath(QStringLiteral("My Show.Ovd"));
        ExportRun run(program());
        // Kept short so that the stubborn child is ended well within the ten seconds allowed for
        // finished below.
        run.setStopWaitMs(300);
        QSignalSpy progressed(&run, &ExportRun::progressed);
        QSignalSpy finished(&run, &ExportRun::finished);
        QVERIFY(run.start({option, path, project}));
        QVERIFY(run.isRunning());
        // Its progress, a line that came in two pieces whole.
        QTRY_COMPARE(progressed.size(), 2);
        // The signal gives the percent first and the step second, the other way round from the
        // line.
        QCOMPARE(progressed[0], (QVariantList {0, QStringLiteral("welcome page")}));
        QCOMPARE(progressed[1], (QVariantList {40, QStringLiteral("page 1 of 2")}));
        // Read only after this child's progress has come, since the file of an earlier row may lie
        // there until then.
        QCOMPARE(beside(QStringLiteral("called")), QStringList({option, path, project}).join(u' '));
        // A run to be stopped gets no ".go" mark, so that it cannot finish by itself before the
        // stop reaches it.
        if (stop) {
            run.stop();
            QVERIFY(run.isStopping());
        } else {
            letGo(path);
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished[0][0].value<ExportRun::Outcome>(), outcome);
        QVERIFY(!run.isRunning());
        QCOMPARE(run.error(), error);
        QCOMPARE(run.warnings(), warnings);
        // With nothing told the index is -1, for which value() gives an empty string, equal to the
        // expected "". The check for % keeps arg() from being called on a text without a place for
        // the path.
        QCOMPARE(
            run.told().value(run.told().size() - 1), told.contains(u'%') ? told.arg(path) : told);
        if (outcome == ExportRun::Outcome::Done)
            QCOMPARE(progressed.last(), (QVariantList {100, QStringLiteral("page 2 of 2")}));
    }

    void programThatDoesNotStart()
    {
        const QString missing = m_app.filePath(QStringLiteral("gone/Orvaplay"));
        ExportRun run(missing);
        QSignalSpy finished(&run, &ExportRun::finished);
        // A start that is bound to fail is still accepted; the failure comes later through
        // finished, as any other end does.
        QVERIFY(run.start(
            {QStringLiteral("--export-web"), QStringLiteral("Web"), QStringLiteral("Show.Ovd")}));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].value<ExportRun::Outcome>(), ExportRun::Outcome::Failed);
        // Only the beginning is compared, as the reason after the colon is not fixed here.
        QVERIFY2(
            run.error().startsWith(QStringLiteral("\"%1\" could not be started: ").arg(missing)),
            qPrintable(run.error()));
        QVERIFY(!run.isRunning());
    }

    // One at a time; once it has ended the run may start again.
    void secondStartRefused()
    {
        const QString first = m_app.filePath(QStringLiteral("first.webm"));
        ExportRun run(program());
        QSignalSpy finished(&run, &ExportRun::finished);
        QVERIFY(run.start({QStringLiteral("--export-video"), first, QStringLiteral("a.Ovd")}));
        // The path is looked for, not just any text, because an earlier test may have left its own
        // "called" behind.
        QTRY_VERIFY(beside(QStringLiteral("called")).contains(first));
        QVERIFY(!run.start(
            {QStringLiteral("--export-web"), QStringLiteral("Web"), QStringLiteral("b.Ovd")}));
        letGo(first);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].value<ExportRun::Outcome>(), ExportRun::Outcome::Done);
        // Had the refused start run a child after all, the first word here would be
        // "--export-web".
        QCOMPARE(
            beside(QStringLiteral("called")).section(u' ', 0, 0), QStringLiteral("--export-video"));

        const QString second = m_app.filePath(QStringLiteral("second.webm"));
        // Marked before the start, so the second run goes to its end without being held.
        letGo(second);
        QVERIFY(run.start({QStringLiteral("--export-video"), second, QStringLiteral("a.Ovd")}));
        // The spy has kept the first end too, so the second one is entry 1.
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished[1][0].value<ExportRun::Outcome>(), ExportRun::Outcome::Done);
        QVERIFY(run.told().constLast().contains(second));
    }

    // A player closed while it exports leaves no child behind, not even one
    // that does not stop when asked.
    void goneWithTheRun_data()
    {
        QTest::addColumn<QString>("out");
        QTest::newRow("stops when asked") << "closed.webm";
        QTest::newRow("does not stop when asked") << "closed stubborn.webm";
    }

    void goneWithTheRun()
    {
        QFETCH(QString, out);
        // Without this the number of an earlier child could be taken for the one started below.
        QFile::remove(m_app.filePath(QStringLiteral("pid")));
        qint64 pid = 0;
        {
            // The end of this block destroys the run while its child is still going, and that
            // destruction is what is tested.
            ExportRun run(program());
            run.setStopWaitMs(300);
            QSignalSpy progressed(&run, &ExportRun::progressed);
            run.start(
                {QStringLiteral("--export-video"), m_app.filePath(out), QStringLiteral("a.Ovd")});
            QTRY_COMPARE(progressed.size(), 2);
            pid = beside(QStringLiteral("pid")).toLongLong();
            // Unreadable text gives 0, and kill() with 0 would ask after the test's own process
            // group and succeed.
            QVERIFY(pid > 0);
            // Signal 0 sends nothing; it only tells whether the process exists.
            QCOMPARE(::kill(pid_t(pid), 0), 0);
        }
        // There is no waiting here: the child must be gone when the destructor returns. It must
        // also have been waited for, since an ended child not yet reaped still answers kill() with
        // 0.
        QCOMPARE(::kill(pid_t(pid), 0), -1);
        QCOMPARE(errno, ESRCH);
    }
};

QTEST_GUILESS_MAIN(tst_ExportRun)
#include "tst_exportrun.moc"

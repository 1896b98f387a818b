/*
 * Runs the built Orvaplay as a child process and judges it by its exit status and its lines on
 * standard error. The status is 2 for a command line refused, 1 for an export that fails and 0 for
 * one that is made. One small project, written before the first test, serves the exports that
 * succeed; ExportLine parses their lines to check the progress they tell.
 */
#include "DataFolder.h"
#include "ExportLine.h"
#include "FixtureFile.h"
#include "ProjectFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// orvaplay --export-video and --export-web, from the command line: both tell
// in the same lines, refuse a bad command line the same way and end with the
// same statuses.
class tst_ExportCommand : public QObject
{
    Q_OBJECT

private:
    // Holds the project and whatever the exports write, and is removed with the test object.
    QTemporaryDir m_dir;
    QString m_project;

    struct Run
    {
        // Stays -1 when the program does not start, crashes or runs out of time, so such a run
        // matches none of the statuses expected below.
        int status = -1;
        QStringList lines;
    };

    static Run orvaplay(const QStringList &arguments)
    {
        QProcess p;
        // Standard output is kept apart, so text written there cannot slip into the lines
        // compared.
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"), arguments);
        Run r;
        // Waits up to four minutes. The exit code counts after a normal exit alone, hence the
        // second condition; a child still running after the wait is killed when p is destroyed.
        if (p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit)
            r.status = p.exitCode();
        // Skipping empty parts drops the one after the last newline, so constLast() is the last
        // line with words in it.
        r.lines = QString::fromLocal8Bit(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ProjectFixture fixture;
        fixture.agentFile = QStringLiteral("Orvi.Agent");
        fixture.speed = 450;
        fixture.pages = {{QStringLiteral("River"), QStringLiteral("river.htm")}};
        m_project = fixture.write(m_dir.path(), QStringLiteral("Show.Ovd"));
        // The page belongs in the data folder that goes with the project's path, so m_project has
        // to be set by then.
        writeFixtureFile(
            DataFolder::forProject(m_project) + QStringLiteral("river.htm"), "<p>Rivers run.</p>");
    }

    // A command line of neither form: its fault, where --help is, status 2.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("video without names")
            << QStringList {"--export-video"}
            << "orvaplay: Making a video takes the video's name and the project's: --export-video "
               "OUT PROJECT.";
        // Neither file named here exists, yet the quality is what is complained of, with status 2:
        // the command line is judged before the project is looked for.
        QTest::newRow("video of an unknown quality")
            << QStringList {"--export-video", "a.webm", "b.Ovd", "--quality", "tiny"}
            << "orvaplay: The quality \"tiny\" is not one of small, standard and high.";
        // An option of the video's is enough to be taken for the video form, so the fault told is
        // the missing names.
        QTest::newRow("video's option alone")
            << QStringList {"--size", "320x180"}
            << "orvaplay: Making a video takes the video's name and the project's: --export-video "
               "OUT PROJECT.";
        // Names count wherever they stand: the "x" before the option makes three with "Web" and
        // "Show.Ovd".
        QTest::newRow("web page with three names")
            << QStringList {"x", "--export-web", "Web", "Show.Ovd"}
            << "orvaplay: --export-web needs a folder and a project, 3 given: orvaplay "
               "--export-web FOLDER PROJECT";
        QTest::newRow("web page with a frame size")
            << QStringList {"--export-web", "Web", "Show.Ovd", "--size", "640x360"}
            << "orvaplay: The option \"--size\" is not known with --export-web.";
        // Tried in both orders, as the answer must not depend on which option comes first.
        QTest::newRow("both") << QStringList {"--export-web", "Web", "--export-video", "Show.Ovd"}
                              << "orvaplay: A web page and a video are made one at a time: give "
                                 "either --export-web or --export-video.";
        QTest::newRow("both, the video first")
            << QStringList {"--export-video", "a.webm", "--export-web", "Show.Ovd"}
            << "orvaplay: A web page and a video are made one at a time: give either "
               "--export-web or --export-video.";
    }

    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        const Run run = orvaplay(arguments);
        QCOMPARE(run.status, 2);
        // The whole list is compared, so a further line, such as a warning from a library, fails
        // the test too.
        QCOMPARE(run.lines,
            (QStringList {said, QStringLiteral("Try 'orvaplay --help' for more information.")}));
    }

    // What each export tells on its way, and how it ends.
    void tells_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("missing"); // the project is not there
        // How the last line must begin, with %1 standing for the output's path. The video's row
        // stops after "0:", which leaves the seconds open but holds the length under a minute.
        QTest::addColumn<QString>("last");
        QTest::newRow("video made") << "--export-video"
                                    << "show.webm" << false << "The video \"%1\" is made, 0:";
        QTest::newRow("web page made") << "--export-web"
                                       << "web" << false << "The show is in %1/index.html";
        QTest::newRow("video of a missing project") << "--export-video"
                                                    << "gone.webm" << true << "orvaplay: ";
        QTest::newRow("web page of a missing project") << "--export-web"
                                                       << "gone" << true << "orvaplay: ";
    }

    void tells()
    {
        QFETCH(QString, option);
        QFETCH(QString, out);
        QFETCH(bool, missing);
        QFETCH(QString, last);
        const QString path = m_dir.filePath(out);
        // Adding ".gone" to the real project's path names a file that is never written, and one
        // the message can be searched for below.
        QStringList arguments {
            option, path, missing ? m_project + QStringLiteral(".gone") : m_project};
        // Given for the video alone: with --export-web this option is refused, as refused_data()
        // has it.
        if (option == u"--export-video")
            arguments << QStringLiteral("--size") << QStringLiteral("160x90");
        const Run run = orvaplay(arguments);
        QCOMPARE(run.status, missing ? 1 : 0);
        QVERIFY(!run.lines.isEmpty());
        // arg() is called just where there is a place for it, since Qt prints a warning when a
        // string has no %1.
        QVERIFY2(run.lines.constLast().startsWith(last.contains(u'%') ? last.arg(path) : last),
            qPrintable(run.lines.join(u'\n')));
        // A missing project ends here: the checks on progress below are for exports that ran.
        if (missing) {
            QVERIFY2(run.lines.constLast().contains(QStringLiteral("Show.Ovd.gone")),
                qPrintable(run.lines.constLast()));
            return;
        }
        // Progress in the one form, never back; no line that looks like
        // progress in another.
        int percent = -1;
        int steps = 0;
        for (const QString &line : run.lines) {
            const ExportLine told = ExportLine::parse(line);
            if (told.kind == ExportLine::Kind::Progress) {
                QVERIFY2(told.percent >= percent, qPrintable(line));
                QVERIFY2(!told.text.isEmpty(), qPrintable(line));
                percent = told.percent;
                ++steps;
            } else {
                // A line that holds " %" but was not parsed as progress is progress in a form that
                // readers of these lines would miss.
                QVERIFY2(!line.contains(QStringLiteral(" %")), qPrintable(line));
            }
            QVERIFY2(told.kind != ExportLine::Kind::Message, qPrintable(line));
        }
        // One line alone would not show that the export tells its way, so at least two are wanted.
        QVERIFY2(steps >= 2, qPrintable(run.lines.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_ExportCommand)
#include "tst_exportcommand.moc"

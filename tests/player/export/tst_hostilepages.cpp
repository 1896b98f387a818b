/*
 * Builds small shows with a hostile page or title and puts them through the exporters, first
 * within the test's own process, then by starting the player program and terminating it midway.
 * Each test calls project() first, which writes a show into a numbered folder and returns the path
 * of its project file. Outputs go to folders apart from the shows, so an empty listing there
 * proves that an export left nothing behind. The wait for a page to load is a setting of the whole
 * process, which hostilePage() shortens and puts back.
 */
#include "AppFolder.h"
#include "DataFolder.h"
#include "FixtureFile.h"
#include "PageView.h"
#include "ProjectFixture.h"
#include "ShowScript.h"
#include "TestMain.h"
#include "VideoExport.h"
#include "WebExport.h"
#include "WindowPicture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Pages and titles made to harm the show or stop it: both exporters answer a
// page's dialogs themselves, give up on a page that never loads, keep titles
// as text and never let a page's script reach what holds it; and each of them
// stops at once when asked, leaving nothing behind.
class tst_HostilePages : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Raised by project(), so after that call it is the number of the newest show: show3 goes with
    // out3 or stopped3. An output folder must therefore be named after the call, not before.
    int m_made = 0;

    // The welcome page is harmless, so whatever goes wrong comes from the given page or title.
    QString project(const QByteArray &page, const QString &title = QStringLiteral("Nile"))
    {
        ProjectFixture fixture;
        fixture.title = title;
        fixture.titleColour = 0x00C000; // green: no red of its own
        fixture.agentFile = QStringLiteral("Orvi.Agent");
        fixture.speed = 400;
        fixture.welcomePage = QStringLiteral("hello.htm");
        fixture.pages = {{QStringLiteral("Page"), QStringLiteral("page.htm")}};
        const QString folder = m_dir.filePath(QStringLiteral("show%1").arg(++m_made));
        QDir().mkpath(folder);
        const QString path = fixture.write(folder, QStringLiteral("Show.Ovd"));
        // File names are joined straight onto this path, so it has to end in a separator.
        const QString data = DataFolder::forProject(path);
        writeFixtureFile(data + QStringLiteral("hello.htm"), "<p>Hello.</p>");
        writeFixtureFile(data + QStringLiteral("page.htm"), page);
        return path;
    }

    // Hidden files and subfolders count too, so a forgotten temporary file shows up. Paths are
    // given from the folder on, such as "/web/index.html", and sorted because the iterator
    // promises no order. A folder that does not exist gives an empty list, like an empty one.
    static QStringList listing(const QString &folder)
    {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next().mid(folder.size());
        entries.sort();
        return entries;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any export runs; it is the same folder that stopsAtOnce() starts the player
        // from.
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
    }

    void hostilePage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("refusal"); // "" when the export is made
        QTest::newRow("alert") << QByteArray("<p>Rivers run.</p><script>alert('Stop!')</script>")
                               << QString();
        QTest::newRow("confirm") << QByteArray("<p>Rivers run.</p><script>if (confirm('Go?')) "
                                               "document.body.append('Yes')</script>")
                                 << QString();
        QTest::newRow("prompt") << QByteArray(
            "<p>Rivers run.</p><script>document.title = prompt('Name?')</script>")
                                << QString();
        QTest::newRow("a page that never loads")
            << QByteArray("<p>Rivers run.</p><script>for (;;) {}</script>")
            << QStringLiteral("page.htm\" could not be loaded");
        // Two separate try blocks, so that a refusal in the first does not keep the second attempt
        // from being made. The errors are swallowed and the export must go through.
        QTest::newRow("a script reaching what holds the page")
            << QByteArray("<p>Rivers run.</p><script>try { top.document.title = 'owned';"
                          " parent.document.body.innerHTML = 'owned'; } catch (e) {}"
                          " try { top.location = 'about:blank'; } catch (e) {}</script>")
            << QString();
    }

    void hostilePage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, refusal);
        const QString show = project(page);
        const QString out = m_dir.filePath(QStringLiteral("out%1").arg(m_made));
        QDir().mkpath(out);
        // A page that never loads is given up on soon, so the test is short.
        PageView::setLoadWaitMs(refusal.isEmpty() ? 90000 : 3000);

        QString error;
        WebExport web;
        const bool madeWeb = web.run(show, out + QStringLiteral("/web"), &error);
        QCOMPARE(madeWeb, refusal.isEmpty());
        // Every string contains the empty one, so this tells something only for the page that is
        // refused.
        QVERIFY2(error.contains(refusal), qPrintable(error));

        VideoExport video;
        const bool madeVideo
            = video.run({out + QStringLiteral("/show.webm"), show, QSize(160, 96), 10});
        QCOMPARE(madeVideo, refusal.isEmpty());
        QVERIFY2(video.errorString().contains(refusal), qPrintable(video.errorString()));
        if (refusal.isEmpty()) {
            QVERIFY(QFileInfo(out + QStringLiteral("/web/index.html")).size() > 0);
            QVERIFY(QFileInfo(out + QStringLiteral("/show.webm")).size() > 0);
        } else {
            // Both exporters have failed by now, so neither may have left even its folder or a
            // begun file.
            QCOMPARE(listing(out), QStringList());
        }
        // The short wait would otherwise stay in force for the web export in titleIsText().
        PageView::setLoadWaitMs(90000);
    }

    // Marks in a title are text: no picture from elsewhere, no red big type,
    // no placeholder filled in again.
    void titleIsText()
    {
        // The picture really exists, so a title taken as markup would have something red to show.
        const QString red = m_dir.filePath(QStringLiteral("red.png"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(red));
        const QString title = QStringLiteral("<img src=\"%1\"><font color=\"#ff0000\" size=\"7\">"
                                             "Big</font>{{pageList}}")
                                  .arg(red);
        const QString show = project("<p>Rivers run.</p>", title);

        ShowScript script;
        QVERIFY2(script.read(show), qPrintable(script.errorString()));
        const QImage window = WindowPicture(script, QSize(800, 600)).picture(-1);
        int reds = 0;
        // Only the top quarter is searched: rows 0 to 149 of a picture 600 high.
        for (int y = 0; y < window.height() / 4; ++y) {
            for (int x = 0; x < window.width(); ++x) {
                const QColor c = window.pixelColor(x, y);
                // Each strongly red pixel adds 1. Pure red (255, 0, 0) counts, while the title's
                // own green (0, 192, 0) fails on both red and green.
                reds += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        }
        QVERIFY2(reds == 0, qPrintable(QString::number(reds)));

        const QString folder = m_dir.filePath(QStringLiteral("titled"));
        QString error;
        QVERIFY2(WebExport().run(show, folder, &error), qPrintable(error));
        const QString index
            = QString::fromUtf8(readFixtureFile(folder + QStringLiteral("/index.html")));
        // Escaping turns "<img" into "&lt;img" but leaves braces alone, so {{pageList}} must still
        // stand in the page as it was typed.
        QVERIFY(index.contains(title.toHtmlEscaped()));
        // The show has one page and so one row 0; a list filled in again inside the title would
        // bring a second.
        QCOMPARE(index.count(QStringLiteral("data-row=\"0\"")), 1);
    }

    // Ctrl+C or the player's Cancel, at any step: the export ends at once,
    // with nothing of it left.
    void stopsAtOnce_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("step"); // the progress line after which it is asked
        QTest::addColumn<QByteArray>("page");
        const QByteArray stuck = "<p>Rivers run.</p><script>for (;;) {}</script>";
        const QByteArray alerting = "<p>Rivers run.</p><script>alert('Stop!')</script>";
        // The step is the text waited for on standard error before the program is told to stop.
        QTest::newRow("web, as it starts") << "--export-web"
                                           << "the project is read" << alerting;
        QTest::newRow("web, on a page that never loads") << "--export-web"
                                                         << "welcome page is ready" << stuck;
        // The video's file is begun before its pages are read.
        QTest::newRow("video, as it starts") << "--export-video" << QString() << alerting;
        QTest::newRow("video, reading a page that never loads")
            << "--export-video" << QString() << stuck;
    }

    void stopsAtOnce()
    {
        QFETCH(QString, option);
        QFETCH(QString, step);
        QFETCH(QByteArray, page);
        const QString show = project(page);
        // Made empty beforehand, so that the first entry in it can only come from the export.
        const QString out = m_dir.filePath(QStringLiteral("stopped%1").arg(m_made));
        QDir().mkpath(out);
        const bool web = option == u"--export-web";
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"),
            {option, out + (web ? QStringLiteral("/web") : QStringLiteral("/show.webm")), show});
        QVERIFY(p.waitForStarted());
        QString said;
        // The condition is tried again and again, and each try adds what has newly arrived; a step
        // that comes in two pieces is still found. Without a step, the first entry in the output
        // folder is the sign to go on.
        if (!step.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(
                (said += QString::fromLocal8Bit(p.readAllStandardError())).contains(step), 60000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!listing(out).isEmpty(), 60000);
        // On Unix this sends SIGTERM, which a program can catch and clean up after, unlike kill().
        p.terminate();
        // Within the watcher's grace and more, on a busy machine.
        QVERIFY(p.waitForFinished(10000));
        // The last words may come after the step was seen, so the rest is read once the program
        // has ended.
        said += QString::fromLocal8Bit(p.readAllStandardError());
        // A program that died of the signal would be reported as CrashExit; this one has to catch
        // it and leave with code 1 by itself.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("cancelled")), qPrintable(said));
        // For a web export the "web" folder itself has to be gone as well, not just the files in
        // it.
        QCOMPARE(listing(out), QStringList());
    }
};

ORVANTA_TEST_MAIN(tst_HostilePages)
#include "tst_hostilepages.moc"

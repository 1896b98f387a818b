#include "PageView.h"
#include "PageWindow.h"
#include "PictureButton.h"
#include "ScriptedPrompts.h"
#include "SoundOutputs.h"
#include "TestMain.h"
#include "WaitSeconds.h"
#include "WebPageOpener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Records the attempts and answers them as planned.
class FakeOpener : public WebPageOpener
{
public:
    // What the first two ways report. Both succeed by default, so a test that plans nothing sees
    // one attempt.
    bool commandStarts = true;
    bool desktopOpens = true;
    QStringList calls;

protected:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Arguments are joined with a bar, so an address split in two would show as [a|b]. Both
        // places are filled in one pass, so a %20 inside an address is not taken for a place
        // marker.
        calls << QStringLiteral("start %1 [%2]").arg(program, arguments.join(u'|'));
        return commandStarts;
    }
    bool openWithDesktop(const QString &address) override
    {
        calls << QStringLiteral("desktop [%1]").arg(address);
        return desktopOpens;
    }
    // Succeeds in every case, so a page that gets this far must end without a message.
    bool showInOwnWindow(const QString &path) override
    {
        calls << QStringLiteral("window [%1]").arg(path);
        return true;
    }
};

class tst_SharedRoutines : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, failed ones included, so a planned device count does
    // not reach the next.
    void cleanup() { SoundOutputs::setCountForTesting({}); }

    void openWebPageTriesEachWayInTurn_data()
    {
        QTest::addColumn<bool>("commandStarts");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("messages");
        QTest::newRow("xdg-open starts") << true << true << 1 << 0;
        QTest::newRow("desktop services instead") << false << true << 2 << 0;
        // Two attempts and not three: an outside address is not offered to the program's own
        // window, so the message follows directly.
        QTest::newRow("neither way") << false << false << 2 << 1;
    }

    void openWebPageTriesEachWayInTurn()
    {
        QFETCH(bool, commandStarts);
        QFETCH(bool, desktopOpens);
        QFETCH(int, attempts);
        QFETCH(int, messages);
        ScriptedPrompts prompts;
        FakeOpener opener;
        opener.commandStarts = commandStarts;
        opener.desktopOpens = desktopOpens;
        // The space and the semicolon would split the address or start a second command if a shell
        // ever read it.
        const QString address = QStringLiteral("https://example.org/a b;rm -rf ~");
        opener.open(address, prompts);
        QCOMPARE(opener.calls.size(), attempts);
        // The address is handed over as one argument, never through a shell.
        QCOMPARE(opener.calls.first(), "start xdg-open [" + address + "]");
        QCOMPARE(prompts.messages().size(), messages);
    }

    void failureMessageLines()
    {
        ScriptedPrompts prompts;
        FakeOpener opener;
        // Both ways must fail, and the address must be an outside one, or no message would appear.
        opener.commandStarts = opener.desktopOpens = false;
        opener.open(QStringLiteral("https://example.org/help.htm"), prompts);
        QCOMPARE(prompts.messages().size(), 1);
        const auto shown = prompts.messages().first();
        QCOMPARE(shown.icon, Prompts::Icon::Information);
        QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
        QCOMPARE(shown.title, QString()); // the program's own title
        // Lines are parted by carriage returns alone. Five of them give the six parts checked
        // below, two of which are blank.
        QVERIFY(!shown.text.contains(u'\n'));
        const QStringList lines = shown.text.split(u'\r');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("The program can not open this page"));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QStringLiteral("https://example.org/help.htm"));
        QCOMPARE(lines[3], QString());
        QCOMPARE(
            lines[4], QStringLiteral("Please Check Your Internet Connection.. Then Try Again"));
        QVERIFY(lines[5].startsWith(QStringLiteral("((For more informaion: ")));
        QVERIFY(lines[5].endsWith(QStringLiteral("))")));
    }

    void localPageWithoutOpener_data()
    {
        QTest::addColumn<QString>("address"); // "@" stands for a folder with help.htm
        QTest::addColumn<bool>("ownWindow");
        QTest::newRow("file address") << "file://@/help.htm" << true;
        // The %20 must be decoded before the lookup, because the file on disk is named with a real
        // space.
        QTest::newRow("file address with a space") << "file://@/my%20page.htm" << true;
        QTest::newRow("full path") << "@/help.htm" << true;
        QTest::newRow("missing page") << "file://@/gone.htm" << false;
        // The folder exists, so existence alone is not enough: a local page must be a file.
        QTest::newRow("a folder") << "file://@" << false;
        QTest::newRow("outside site") << "https://example.org/help.htm" << false;
        QTest::newRow("relative path") << "help.htm" << false;
    }

    // With neither way open, a local page goes to the program's own window;
    // only what is not a local page gets the message.
    void localPageWithoutOpener()
    {
        QFETCH(QString, address);
        QFETCH(bool, ownWindow);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"help.htm", "my page.htm"}) {
            QFile page(dir.filePath(QLatin1String(name)));
            QVERIFY(page.open(QIODevice::WriteOnly));
        }
        address.replace(u'@', dir.path());
        ScriptedPrompts prompts;
        FakeOpener opener;
        opener.commandStarts = opener.desktopOpens = false;
        opener.open(address, prompts);
        // The two failed ways are logged in both cases; a local page adds the window as the third
        // call.
        QCOMPARE(opener.calls.size(), ownWindow ? 3 : 2);
        if (ownWindow) {
            QVERIFY(opener.calls.last().startsWith(QStringLiteral("window [") + dir.path()));
            // Cuts the 8 characters of "window [" and the closing bracket. What is left must name
            // a real file, which proves that the opener passed a decoded path and not a URL.
            QVERIFY(QFileInfo(opener.calls.last().mid(8).chopped(1)).isFile());
        }
        QCOMPARE(prompts.messages().size(), ownWindow ? 0 : 1);
    }

    // The real routine on a desktop without xdg-open or any browser: the help
    // page shows in the program's own window, and a second page reuses it.
    void helpWithoutDesktopOpener()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString help = dir.filePath(QStringLiteral("help.htm"));
        const QString home = dir.filePath(QStringLiteral("index.html"));
        for (const auto &[path, title] : {std::pair {help, "Orvanta help"}, {home, "Home"}}) {
            QFile page(path);
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write(QByteArray("<html><head><title>") + title
                + "</title></head><body><p>Local page</p></body></html>");
        }
        // Saved first, since later tests run in the same process. PATH then points at a folder
        // with only the two pages, so xdg-open cannot be found there.
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        qputenv("PATH", dir.path().toLocal8Bit());
        qunsetenv("BROWSER");
        // Installs itself for the whole process, which is how OpenWebPage, called without prompts,
        // reports here.
        ScriptedPrompts prompts;
        OpenWebPage(QUrl::fromLocalFile(help).toString());
        PageWindow *window = PageWindow::current();
        QVERIFY(window);
        // The title arrives only once the page has loaded, so the check is repeated while events
        // run.
        QTRY_VERIFY(window->windowTitle().startsWith(QStringLiteral("Orvanta help")));
        OpenWebPage(QUrl::fromLocalFile(home).toString());
        // Put back ahead of the checks below, because a failing check leaves the function at once.
        qputenv("PATH", path);
        // A null value means the variable was not set, unlike one set to nothing, so it then stays
        // unset.
        if (!browser.isNull())
            qputenv("BROWSER", browser);

        QVERIFY(prompts.messages().isEmpty());
        QVERIFY(window);
        QCOMPARE(PageWindow::current(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->view()->url(), QUrl::fromLocalFile(home));
        QTRY_VERIFY(window->windowTitle().startsWith(QStringLiteral("Home")));
        QTest::mouseClick(window->closeButton(), Qt::LeftButton);
        // The current window must be gone after the click; closing may need a few turns of the
        // event loop.
        QTRY_VERIFY(!PageWindow::current());
    }

    void emptyAddressIsPassedUnchanged()
    {
        ScriptedPrompts prompts;
        FakeOpener opener;
        opener.open(QString(), prompts);
        // One empty argument is still passed, and its start succeeds, so no second way is tried.
        QCOMPARE(opener.calls, QStringList {"start xdg-open []"});
    }

    void soundCardCheck_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<int>("messages");
        // The planned answer is No, yet the check goes on: with a device present the question is
        // never asked.
        QTest::newRow("one device") << 1 << Prompts::Answer::No << true << 0;
        QTest::newRow("two devices") << 2 << Prompts::Answer::No << true << 0;
        QTest::newRow("none, go on") << 0 << Prompts::Answer::Yes << true << 1;
        QTest::newRow("none, quit") << 0 << Prompts::Answer::No << false << 1;
    }

    void soundCardCheck()
    {
        QFETCH(int, devices);
        QFETCH(Prompts::Answer, answer);
        QFETCH(bool, goesOn);
        QFETCH(int, messages);
        ScriptedPrompts prompts;
        prompts.answers << answer;
        // The count is captured by value because the function stays set until cleanup(), when this
        // local is already gone.
        SoundOutputs::setCountForTesting([devices] { return devices; });
        QCOMPARE(CheckSoundCard(prompts), goesOn);
        QCOMPARE(prompts.messages().size(), messages);
        if (messages) {
            const auto shown = prompts.messages().first();
            QCOMPARE(
                shown.text, QStringLiteral("Can not detect your sound card .. Continue ant way?"));
            QCOMPARE(shown.title, QStringLiteral("Missing Hardware"));
            QCOMPARE(shown.buttons, Prompts::Buttons::YesNo);
            QCOMPARE(shown.icon, Prompts::Icon::Critical);
        }
    }

    void waitSecondsLetsEventsRun()
    {
        QPushButton button;
        int clicks = 0;
        connect(&button, &QPushButton::clicked, &button, [&clicks] { ++clicks; });
        // Due 100 ms into a wait of 500 ms. Nothing else here runs events, so a wait that blocked
        // would leave clicks at 0.
        QTimer::singleShot(100, &button, [&button] { button.click(); });

        QElapsedTimer clock;
        clock.start();
        WaitSeconds(0.5);
        // Only a lower bound, as a busy machine may take longer.
        QVERIFY(clock.elapsed() >= 500);
        QCOMPARE(clicks, 1); // handled inside the wait
    }

    void waitSecondsZeroReturns()
    {
        // Nothing to compare: the test passes when both calls come back.
        WaitSeconds(0);
        WaitSeconds(-1);
    }
};

ORVANTA_TEST_MAIN(tst_SharedRoutines)
#include "tst_sharedroutines.moc"

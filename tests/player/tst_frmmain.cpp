/*
 * Starts the player inside the test process and drives its main window with clicks and keys,
 * checking pages, speech, music, video, export and the unattended show together. startWith()
 * writes a fixture project below m_dir and hands it to Module1::StartPlayer; startOpened() also
 * waits until the opening animation is over, so that presses meet a finished window. The player's
 * state is shared by the whole process through Module1, Forms, Voice() and AgentWindow, so tests
 * must run one after another and cleanup() unloads the forms after each. Where a page change takes
 * effect later than the press, tests wait for the page's address with QTRY_COMPARE.
 */
#include "AgentWindow.h"
#include "AppFolder.h"
#include "ButtonBar.h"
#include "DataFolder.h"
#include "ExportDialog.h"
#include "ExportMenu.h"
#include "FixtureFile.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "LoopingMusic.h"
#include "MusicBar.h"
#include "PageView.h"
#include "PictureButton.h"
#include "PlayerForms.h"
#include "ProjectFixture.h"
#include "ScriptedPrompts.h"
#include "SoundOutputs.h"
#include "SpeechControl.h"
#include "StretchedImage.h"
#include "TestMain.h"
#include "Twips.h"
#include "player/Forms.h"
#include "player/KioskShow.h"
#include "player/Module1.h"
#include "player/frmMain.h"
#include "player/frmVedio.h"

#include <QApplication>
#include <QAudioOutput>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVideoWidget>
#include <QWebEnginePage>
#include <cmath>

#include <signal.h>

// Drives the real main window of a started player with QTest events.
class tst_FrmMain : public QObject
{
    Q_OBJECT

private:
    // One folder serves all the tests, so projects of the same name are written to the same place.
    // A test that needs a project of its own picks its own file name.
    QTemporaryDir m_dir;
    // Answers the player's dialogs from a script and records them in shown. It has to outlive the
    // forms, which may still ask something while they are unloaded.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // Handed to StartPlayer by reference, so it is kept here for as long as the player runs and
    // not in a local of startWith().
    std::unique_ptr<InstanceLock> m_lock;

    // Starts the player on the given project and returns its main window, or null when the start
    // does not end in Running. The window may still be opening, or hidden behind a start video;
    // callers that press anything wait for AnimPhase 2 first.
    frmMain *startWith(ProjectFixture fixture, const QString &name)
    {
        // Set up before the start, so that a dialog raised while the project is being opened is
        // answered too.
        m_prompts = std::make_unique<ScriptedPrompts>();
        // The process id in the name keeps two runs of this test at the same time from meeting in
        // one lock.
        m_lock = std::make_unique<InstanceLock>(
            QStringLiteral("OrvaplayFormTest%1").arg(QCoreApplication::applicationPid()));
        if (Module1::StartPlayer({fixture.write(m_dir.path(), name)}, *m_lock)
            != Module1::Start::Running)
            return nullptr;
        return Forms::main();
    }

    // Any count but 0 gives the same three pages; the number is otherwise used only in the file
    // name. Returns null when the window has not finished opening within ten seconds.
    frmMain *startOpened(int pages = 3)
    {
        ProjectFixture fixture;
        if (pages)
            fixture.pages = ProjectFixture::threePages();
        frmMain *form = startWith(fixture, QStringLiteral("Form%1.Ovd").arg(pages));
        if (form && !QTest::qWaitFor([form] { return form->AnimPhase == 2; }, 10000))
            return nullptr;
        return form;
    }

    // A visible agent lets the reading be heard.
    static void showAgent() { AgentWindow::get()->show(); }

    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A sine tone as a 16-bit mono WAVE file.
    static QByteArray toneWav(double seconds)
    {
        const int rate = 22050;
        const int samples = int(rate * seconds);
        QByteArray pcm;
        // Each sample is written low byte first, as WAVE wants it. 0.4 seconds gives 8820 samples
        // and so 17640 bytes.
        for (int i = 0; i < samples; ++i) {
            const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
            pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
        }
        // Each cast to char keeps only the lowest eight bits of the shifted value, so the bytes
        // come out lowest first.
        const auto le32 = [](quint32 v) {
            return QByteArray(1, char(v)) + char(v >> 8) + char(v >> 16) + char(v >> 24);
        };
        const auto le16 = [](quint16 v) { return QByteArray(1, char(v)) + char(v >> 8); };
        // The 36 counts what follows the RIFF size before the samples: 4 bytes of "WAVE", 24 of
        // the format chunk and 8 of the data chunk's head. For 17640 bytes of sound the size is
        // 17676. One channel of 16 bits makes 2 bytes a sample, hence rate * 2 bytes a second.
        return "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
            + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
    }

    static QString shortClip()
    {
        return QStringLiteral(ORVANTA_TEST_SOURCE_DIR "/fixtures/short.ogv");
    }

    // A media file gone wrong in one of the ways users meet: words saved under
    // a media name, a damaged body, a download cut short, nothing at all.
    QString brokenMedia(const QString &kind)
    {
        QFile clip(shortClip());
        if (!clip.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(shortClip()));
        const QByteArray good = clip.readAll();
        // Stays empty for a kind not named below, which is how "empty" gets its file of no bytes.
        QByteArray content;
        // The corrupt kind keeps the clip's first 120 bytes and the truncated kind its first
        // third, so both begin like a real media file and go wrong only later on. The text kind is
        // wrong from its first byte.
        if (kind == u"text")
            content = QByteArray("This is a letter, not a song.\n").repeated(200);
        else if (kind == u"corrupt")
            content = good.left(120) + QByteArray(good.size() - 120, char(0xa5));
        else if (kind == u"truncated")
            content = good.left(good.size() / 3);
        return writeFixtureFile(m_dir.filePath(kind + QStringLiteral(".media")), content);
    }

    // Uses the data folder of the project now open, so it is of use only after the player has
    // started. The name is put straight behind the folder, which therefore has to end in a
    // separator.
    QUrl pageUrl(const QString &file) const
    {
        return QUrl::fromLocalFile(Module1::DataFolder + file);
    }

    static ProjectPageList manyPages(int count)
    {
        ProjectPageList pages;
        for (int i = 1; i <= count; ++i)
            pages.append({QStringLiteral("Page %1").arg(i), QStringLiteral("p%1.htm").arg(i)});
        return pages;
    }

    // An unattended show of three short pages, spoken fast, with short pauses.
    frmMain *startKiosk(bool agent, const QString &name)
    {
        // Does not wait for the window to finish opening, unlike startOpened(), so callers watch
        // the rows change instead.
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        if (agent)
            fixture.agentFile = QStringLiteral("Orvi.Agent");
        fixture.speed = 450;
        frmMain *form = startWith(fixture, name);
        if (!form)
            return nullptr;
        // Only the three times set here differ from the usual ones. They are given before the show
        // starts, so that already its first page is short.
        KioskShow::Timing quick;
        quick.pauseMs = 100;
        quick.shortestPageMs = 300;
        quick.watchMs = 20;
        form->kiosk()->setTiming(quick);
        form->startKiosk();
        return form;
    }

    // Sends a key as the keyboard does: to the focused control, the window when none.
    static void press(frmMain *form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The target is looked up anew for each key, because an earlier key or click may have
        // moved the focus. With no focused widget the window itself gets the key.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : form, Qt::Key(key), modifiers);
    }

    // Runs JavaScript in the page shown and returns what it gives.
    static QVariant inPage(frmMain *form, const QString &script)
    {
        // The answer comes later through the event loop, so this waits for it, ten seconds at
        // most. A page that does not answer gives an invalid QVariant, which reads as an empty
        // string.
        QVariant result;
        bool done = false;
        form->WB->page()->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        QTest::qWaitFor([&done] { return done; }, 10000);
        return result;
    }

    // The page view takes the keyboard, as after a click on the page.
    static bool focusPage(frmMain *form)
    {
        form->activateWindow();
        form->WB->setFocus();
        // The keyboard goes to a widget inside the web view and not always to the view itself, so
        // a focused descendant counts as well. Returns false if neither gets the focus in time.
        return QTest::qWaitFor([form] {
            QWidget *f = QApplication::focusWidget();
            return f && (f == form->WB || form->WB->isAncestorOf(f));
        });
    }

private slots:
    void initTestCase()
    {
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
        // The player is told of one sound output whatever the machine has, so the tests do not
        // depend on its sound card.
        SoundOutputs::setCountForTesting([] { return 1; });
    }

    // Runs after each test and each data row, also after one that failed, and leaves no player for
    // the next start to meet.
    void cleanup()
    {
        // Taken away first: the function set by exitFoldsAwayThenEnds() refers to locals of that
        // test, which are gone by now, so unloading the forms must not be able to call it.
        Module1::setEndProgramForTesting({});
        PlayerForms::unloadAll();
        m_prompts.reset();
        m_lock.reset();
    }

    void navigation_data()
    {
        // Each letter is one click: n for Next and b for Back. Row -1 means that no page is chosen
        // and the welcome page still shows.
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("row");
        QTest::newRow("welcome") << "" << -1;
        QTest::newRow("back on the welcome page") << "b" << -1;
        QTest::newRow("next") << "n" << 0;
        QTest::newRow("next x3") << "nnn" << 2;
        QTest::newRow("fourth next does nothing") << "nnnn" << 2;
        // The fourth n must not be remembered: the rows go 0, 1, 2, 2 and then back to 1.
        QTest::newRow("then back") << "nnnnb" << 1;
        // Back stops at the first page and does not return to the welcome page, so the second b
        // changes nothing.
        QTest::newRow("back on the first page") << "nbb" << 0;
    }

    void navigation()
    {
        QFETCH(QString, presses);
        QFETCH(int, row);
        frmMain *form = startOpened();
        QVERIFY(form);
        for (QChar press : presses)
            click(press == u'n' ? form->ComNext : form->ComBack);
        QCOMPARE(form->List1->currentRow(), row);
        // List2 has to mark the same row as the list on the screen after each way of changing
        // pages.
        QCOMPARE(form->List2.currentRow(), row);
        // The row moves at once but the page follows after a short wait, so its address is waited
        // for. On the welcome page nothing may have been loaded.
        if (row >= 0)
            QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p%1.htm").arg(row + 1)));
        else
            QCOMPARE(form->WB->url(), QUrl::fromLocalFile(Module1::WelcomePage));
    }

    // With no pages both buttons must leave the row at -1 instead of choosing a row that does not
    // exist.
    void emptyPageListButtonsDoNothing()
    {
        frmMain *form = startOpened(0);
        QVERIFY(form);
        click(form->ComNext);
        click(form->ComBack);
        QCOMPARE(form->List1->currentRow(), -1);
    }

    void choosingInTheListShowsThePage()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        const QRect second = form->List1->visualItemRect(form->List1->item(1));
        // The click goes to the viewport, because the item's rectangle is given in the viewport's
        // coordinates and not in the list's.
        QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(form->List2.currentRow(), 1);
        QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p2.htm")));
    }

    void exportAsWebPage_data()
    {
        QTest::addColumn<bool>("foreignFolder");
        QTest::addColumn<QString>("told");
        QTest::newRow("into a new folder") << false << "is now a web page in";
        QTest::newRow("into a folder of other files") << true << "holds other files";
    }

    void exportAsWebPage()
    {
        QFETCH(bool, foreignFolder);
        QFETCH(QString, told);
        frmMain *form = startOpened();
        QVERIFY(form);
        QVERIFY(form->WB->actions().contains(form->exportWebPage));
        // Named after the data row, so the folder filled by one row does not stand in the way of
        // the other.
        const QString folder = m_dir.filePath(QStringLiteral("Web ") + QTest::currentDataTag());
        if (foreignFolder)
            writeFixtureFile(folder + QStringLiteral("/letter.txt"), "Dear class,");
        // Queued before the action is triggered, because the question for a folder is asked during
        // the trigger.
        m_prompts->files.enqueue(folder);
        form->exportWebPage->trigger();
        QCOMPARE(m_prompts->shown.first().kind, QStringLiteral("save"));
        QCOMPARE(m_prompts->shown.first().request.title, QStringLiteral("Export as Web Page"));
        // The action is disabled while an export runs, which keeps a second one from starting. Its
        // being enabled again is the sign that the export is over.
        QVERIFY(!form->exportWebPage->isEnabled());
        // The dialog deletes itself when it is closed. The QPointer then turns null, which the end
        // of the test waits for.
        QPointer<ExportDialog> dialog = form->exports->dialog();
        QVERIFY(dialog);
        // The show goes on while the export works.
        click(form->ComNext);
        QTRY_COMPARE(form->List1->currentRow(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(form->exportWebPage->isEnabled(), 120000);
        // Made, it is told in the export's window; why not, in a message.
        const QList<ScriptedPrompts::Shown> messages = m_prompts->messages();
        // Success is read from the dialog's label, a refusal from the single message. If there is
        // not exactly one message the text stays empty and the checks below fail instead of
        // reading past the list.
        const QString said = foreignFolder
            ? (messages.size() == 1 ? messages.first().text : QString())
            : dialog->findChild<QLabel *>()->text();
        QCOMPARE(messages.size(), foreignFolder ? 1 : 0);
        QVERIFY2(said.contains(told), qPrintable(said));
        // A refused export must not leave an index.html among the other files.
        QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/index.html")), !foreignFolder);
        if (dialog)
            dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void autoReadAfterAPageChange_data()
    {
        QTest::addColumn<bool>("autoRead");
        QTest::newRow("checked") << true;
        QTest::newRow("unchecked") << false;
    }

    void autoReadAfterAPageChange()
    {
        QFETCH(bool, autoRead);
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        form->ComAutoRead->setChecked(autoRead);
        // Speech left over from before, so that the test can tell the old reading being stopped
        // from nothing having been said at all.
        Voice().speak(QStringLiteral("Something long from before that is still being said."));

        bool resetOnBegin = false;
        // Looks at the voice at the very moment the new page begins to load. After the click it
        // would be too late, since with Auto Read the new reading may already be running.
        connect(form->WB, &PageView::downloadBegin, form,
            [&resetOnBegin] { resetOnBegin = !Voice().isSpeaking(); });
        click(form->ComNext);
        QVERIFY(resetOnBegin); // the new page silenced the old speech at once
        // Checked without waiting: by the time the click returns, the new page is being read if
        // Auto Read is on, and there is silence if not.
        QCOMPARE(Voice().isSpeaking(), autoRead);
        QVERIFY(form->ComStop->isVisible());
    }

    void readingWithoutAVisibleAgentIsSilent()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        // The condition of this test: the agent has not been shown, so the click on Read must stay
        // without sound.
        QVERIFY(!AgentWindow::get()->isVisible());
        click(form->ComTalke);
        QVERIFY(!Voice().isSpeaking());
    }

    void pauseAndResumeSwapTheButtons()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        click(form->ComTalke);
        QTRY_VERIFY(Voice().isSpeaking());

        click(form->ComStop);
        QVERIFY(Voice().isPaused());
        QVERIFY(form->ComResume->isVisible());
        QVERIFY(!form->ComStop->isVisible());
        // Resume takes exactly the place of Pause, so only one of the two may be visible at a
        // time.
        QCOMPARE(form->ComResume->geometry(), form->ComStop->geometry());

        click(form->ComResume);
        QVERIFY(!Voice().isPaused());
        QVERIFY(form->ComStop->isVisible());
        QVERIFY(!form->ComResume->isVisible());
    }

    void pausedThenAnotherPage_data()
    {
        QTest::addColumn<bool>("autoRead");
        QTest::addColumn<QString>("how");
        QTest::newRow("next, without auto read") << false << "next";
        QTest::newRow("next, auto read starts over") << true << "next";
        QTest::newRow("the list, without auto read") << false << "list";
        QTest::newRow("a key, without auto read") << false << "key";
    }

    // A paused reading is gone with its page: the new page starts with Pause
    // showing, and Pause and Resume then act on the new page's reading.
    void pausedThenAnotherPage()
    {
        QFETCH(bool, autoRead);
        QFETCH(QString, how);
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        form->ComAutoRead->setChecked(autoRead);
        click(form->ComTalke);
        // Pressed while the old page is being read, which leaves Resume showing and the voice
        // paused. The new page has to undo both.
        click(form->ComStop);
        QVERIFY(form->ComResume->isVisible());
        if (how == u"next") {
            click(form->ComNext);
        } else if (how == u"list") {
            // Changing the row is enough to change the page, but only after a short wait, so the
            // address is awaited before the buttons are checked.
            form->List1->setCurrentRow(1);
            QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p2.htm")));
        } else {
            // Takes the focus off the bar's buttons, so that the key goes to the window and is
            // handled as the presenter's.
            form->setFocus();
            press(form, Qt::Key_Right);
        }
        QTRY_VERIFY(form->ComStop->isVisible());
        QVERIFY(!form->ComResume->isVisible());
        QVERIFY(!Voice().isPaused());
        QCOMPARE(Voice().isSpeaking(), autoRead);
        // Without Auto Read the new page is silent until asked, so Read is pressed here; with it
        // the reading is already on its way.
        if (!autoRead)
            click(form->ComTalke);
        QTRY_VERIFY(Voice().isSpeaking());
        click(form->ComStop);
        QVERIFY(Voice().isPaused());
        click(form->ComResume);
        QVERIFY(!Voice().isPaused());
        QVERIFY(Voice().isSpeaking());
    }

    // Nothing is being said and no agent is shown, yet Pause still gives way to Resume.
    void pauseWhileSilentIsAllowed()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        click(form->ComStop);
        QVERIFY(form->ComResume->isVisible());
    }

    void minimizePausesTheReading()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        click(form->ComTalke);
        // Minimizing is pressed in the middle of a reading, and the pause is checked at once,
        // before the window has gone.
        click(form->ComMin);
        QVERIFY(Voice().isPaused());
        QVERIFY(form->ComResume->isVisible());
        QTRY_VERIFY(form->isMinimized());
        form->showNormal();
        QTRY_VERIFY(!form->isMinimized());
        QVERIFY(Voice().isPaused()); // restoring does not resume
        // The bar is laid out again for the restored size.
        QCOMPARE(form->ComExit->x(), Twips::toPixels(Twips::fromPixels(form->width()) - 465 - 10));
    }

    void exitFoldsAwayThenEnds()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        click(form->ComTalke);

        bool agentGoneAtFirstFrame = false;
        bool sawFrames = false;
        QTimer frameWatch;
        // The window is disabled while it folds away, so the first tick that finds it disabled
        // falls in the first moments of the animation. Only that tick is kept, because the agent
        // has to be gone before the folding starts and not merely by its end.
        connect(&frameWatch, &QTimer::timeout, form, [&] {
            if (!sawFrames && !form->isEnabled()) {
                sawFrames = true;
                agentGoneAtFirstFrame = !AgentWindow::exists();
            }
        });
        frameWatch.start(1);

        QElapsedTimer clock;
        bool ended = false;
        qint64 endedAfter = 0;
        QStringList visibleAtEnd;
        int listWidthAtEnd = 0;
        // Stands in for the end of the program, so that the test process lives on. The state is
        // written down inside the call, since it is the window as it was at that moment that
        // counts.
        Module1::setEndProgramForTesting([&] {
            ended = true;
            endedAfter = clock.elapsed();
            listWidthAtEnd = Twips::fromPixels(form->List1->width());
            for (QWidget *w :
                form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (w->isVisible())
                    visibleAtEnd << QString::fromLatin1(w->metaObject()->className());
            }
        });
        clock.start();
        click(form->ComExit);
        // Holds straight after the click, so the click returns only when the folding is done. The
        // timer above still ticks, as the animation lets events through.
        QVERIFY(ended);
        QVERIFY(sawFrames);
        QVERIFY(agentGoneAtFirstFrame);
        QCOMPARE(visibleAtEnd, QStringList {"StretchedImage"}); // only the background picture
        QVERIFY(!form->WB->isVisible());
        QCOMPARE(form->AnimPhase, 1);
        // The list ends 500 twips wide. One pixel's worth of twips is allowed, because the width
        // is held in whole pixels.
        QVERIFY(qAbs(listWidthAtEnd - 500) <= Twips::PerPixel);
        QVERIFY(endedAfter >= 1500);
    }

    void videoThatEndsOpensTheMainWindow()
    {
        ProjectFixture fixture;
        fixture.startVideo = QStringLiteral("intro.ogv");
        // Maps a name in the project's data folder to the file whose content it gets.
        fixture.dataFiles[fixture.startVideo] = shortClip();
        QVERIFY(startWith(fixture, QStringLiteral("Video.Ovd")));
        QVERIFY(Forms::videoExists());
        QVERIFY(Forms::video()->isVisible());
        // The main window exists from the start but stays hidden while the video plays.
        QVERIFY(!Forms::main()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(Forms::main()->isVisible(), 15000);
        // The video window is not just hidden but gone once the main window has taken over.
        QTRY_VERIFY(!Forms::videoExists());
        QTRY_COMPARE_WITH_TIMEOUT(Forms::main()->AnimPhase, 2, 10000);
    }

    void videoSkipped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("key") << "key";
        QTest::newRow("escape") << "escape";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("name outside the data folder") << "outside";
        QTest::newRow("really text") << "text";
        QTest::newRow("corrupt") << "corrupt";
        QTest::newRow("truncated") << "truncated";
    }

    void videoSkipped()
    {
        QFETCH(QString, how);
        ProjectFixture fixture;
        // The outside row names a file one folder above the data folder; like the missing row it
        // gets no file from the fixture.
        fixture.startVideo
            = how == u"outside" ? QStringLiteral("../short.ogv") : QStringLiteral("intro.ogv");
        if (how == u"click" || how == u"key" || how == u"escape")
            fixture.dataFiles[fixture.startVideo] = shortClip();
        else if (how != u"missing" && how != u"outside")
            fixture.dataFiles[fixture.startVideo] = brokenMedia(how);
        QVERIFY(startWith(fixture, QStringLiteral("Skip%1.Ovd").arg(how)));
        if (how == u"click") {
            QVERIFY(Forms::videoExists());
            // Sent to the video picture and not to its window, since that is what a user's click
            // on the video lands on.
            QTest::mouseClick(Forms::video()->video(), Qt::LeftButton);
        } else if (how == u"key" || how == u"escape") {
            QVERIFY(Forms::videoExists());
            QTest::keyClick(Forms::video(), how == u"key" ? Qt::Key_Space : Qt::Key_Escape);
        }
        // The broken rows have no press at all: the main window must appear without help. Three
        // seconds are allowed here, against fifteen for a clip that is played to its end.
        QTRY_VERIFY_WITH_TIMEOUT(Forms::main()->isVisible(), 3000);
        QTRY_VERIFY(!Forms::videoExists());
        QCOMPARE(m_prompts->shown.size(), 0); // no error dialog of the player
    }

    // A short tune repeats far beyond the few repeats after which GStreamer's
    // own looping stalls while it still says it plays.
    void musicPlaysOverAndOver()
    {
        ProjectFixture fixture;
        fixture.music = QStringLiteral("tune.wav");
        fixture.dataFiles[fixture.music]
            = writeFixtureFile(m_dir.filePath("tone.wav"), toneWav(0.4));
        frmMain *form = startWith(fixture, QStringLiteral("Music.Ovd"));
        QVERIFY(form);
        MediaEngine *player = form->MP->engine();
        int repeats = 0;
        qint64 last = 0;
        // A position lower than the one before means that the tune has started again, which counts
        // as one repeat.
        connect(player, &MediaEngine::positionChanged, this, [&](qint64 position) {
            if (position < last)
                ++repeats;
            last = position;
        });
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        QCOMPARE(player->loops(), 110);
        QTRY_COMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(player->volume(), 0.5f);
        // The second condition ends the wait early if the bar gives the music up, and the next
        // check then fails at once instead of after 90 seconds. Forty repeats of 0.4 seconds take
        // 16 seconds or more.
        QTRY_VERIFY_WITH_TIMEOUT(repeats >= 40 || !form->MP->canPlay(), 90000);
        QVERIFY(form->MP->canPlay());
        // Still playing after forty repeats: the 110 plays are not used up, so a stop here would
        // be a stall.
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    }

    // Once its plays are over, ▶ plays the music again from the start, all its
    // plays, each to its end.
    void musicPlaysAgainAfterItsLastPlay()
    {
        ProjectFixture fixture;
        fixture.music = QStringLiteral("tune.wav");
        fixture.dataFiles[fixture.music] = writeFixtureFile(m_dir.filePath("tone.wav"), toneWav(1));
        frmMain *form = startWith(fixture, QStringLiteral("MusicAgain.Ovd"));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        MusicBar *bar = form->MP;
        MediaEngine *player = bar->engine();
        auto *button = bar->findChild<PictureButton *>();
        // Each play is counted once and only when it nears its end, so a play that is cut short is
        // noticed.
        int played = 0; // plays heard to their end
        bool nearEnd = false;
        // The tune lasts 1000 ms. The first report at 800 or later counts the play, further
        // reports up to the end do not, and the next play's low positions make ready for the next
        // count. Reports of 790, 850, 950, 40, 820 give two plays.
        connect(player, &MediaEngine::positionChanged, this, [&](qint64 position) {
            if (position >= 800 && !nearEnd)
                ++played;
            nearEnd = position >= 800;
        });
        // Two plays rather than the show's 110, so the end comes soon.
        bar->play(Module1::DataFolder + fixture.music, 2);
        // The first round hears the two plays started above; each later round hears those started
        // by the click at the end of the round before.
        for (int round = 0; round < 3; ++round) {
            // Playing has to be seen before Stopped is waited for, or the stop of the round before
            // would be taken for the end of this one.
            QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::PlayingState, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), QMediaPlayer::StoppedState, 20000);
            QCOMPARE(played, 2);
            QVERIFY(button->isEnabled());
            QCOMPARE(button->toolTip(), QStringLiteral("Play music"));
            // Set back before the click, since the new plays begin to count as soon as it is made.
            played = 0;
            click(button);
        }
        QVERIFY(bar->canPlay());
    }

    void musicThatCannotPlay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("really text") << "text";
        QTest::newRow("corrupt") << "corrupt";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("empty") << "empty";
    }

    void musicThatCannotPlay()
    {
        QFETCH(QString, kind);
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        fixture.music = QStringLiteral("tune.ogg");
        fixture.dataFiles[fixture.music] = brokenMedia(kind);
        frmMain *form = startWith(fixture, QStringLiteral("Bad%1.Ovd").arg(kind));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        MusicBar *bar = form->MP;
        auto *button = bar->findChild<PictureButton *>();
        // Whether a file can be played is known only after the player has tried it, so the bar is
        // given time to find out.
        QTRY_VERIFY_WITH_TIMEOUT(!bar->canPlay(), 10000);
        // The bar tells the truth: nothing plays, nothing offers a pause.
        QCOMPARE(bar->engine()->playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("The music cannot be played"));
        QCOMPARE(bar->toolTip(), QStringLiteral("The music cannot be played"));
        // The failure is told by the bar's tooltips alone; a dialog would interrupt the show.
        QCOMPARE(m_prompts->shown.size(), 0);
        // The show goes on.
        click(form->ComNext);
        QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p1.htm")));
    }

    void killedRendererShowsThePageAgain_data()
    {
        QTest::addColumn<bool>("next");
        QTest::newRow("read the page") << false;
        QTest::newRow("next page") << true;
    }

    void killedRendererShowsThePageAgain()
    {
        QFETCH(bool, next);
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        click(form->ComNext);
        // Made before the process is killed, so that the signal cannot be missed.
        QSignalSpy terminated(form->WB->page(), &QWebEnginePage::renderProcessTerminated);
        // Ends the process that draws the page, as a crash would. The window itself runs in
        // another process and has to live on.
        QVERIFY(::kill(pid_t(form->WB->page()->renderProcessPid()), SIGKILL) == 0);
        QVERIFY(terminated.wait(15000));

        // Either press must bring a page back: Read loads the current page again and Next goes on
        // to the second.
        click(next ? form->ComNext : form->ComTalke);
        QTRY_COMPARE(
            form->WB->url(), pageUrl(next ? QStringLiteral("p2.htm") : QStringLiteral("p1.htm")));
        // Auto Read is off, so after Next the reading has to be asked for.
        if (next)
            click(form->ComTalke);
        QVERIFY(Voice().isSpeaking());
        QVERIFY(form->isVisible());
        QCOMPARE(m_prompts->messages().size(), 0);
    }

    void stuckPageGivesWayToTheNext()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        // The page is replaced before it is first shown. Its script waits 100 ms so that the page
        // is up, then sets the title and never returns, so the title is the sign that the page no
        // longer answers.
        writeFixtureFile(Module1::DataFolder + QStringLiteral("p2.htm"),
            "<p>Stuck</p><script>setTimeout(function() { document.title = 'spinning';"
            " while (true) {} }, 100);</script>");
        click(form->ComNext);
        click(form->ComNext);
        QTRY_COMPARE_WITH_TIMEOUT(form->WB->title(), QStringLiteral("spinning"), 10000);

        // Its text cannot be had: the user is told, not left in silence.
        click(form->ComTalke);
        // The message is already there when the click returns, so asking the stuck page for its
        // text does not hold the window for good.
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_prompts->messages().first().text,
            QStringLiteral(
                "The text of this page could not be obtained, so it is not read aloud."));
        QVERIFY(!Voice().isSpeaking());

        form->ComAutoRead->setChecked(true);
        click(form->ComNext);
        // The address is compared without waiting: the stuck page must not delay the next one, and
        // Auto Read must already be speaking its text.
        QCOMPARE(form->WB->url(), pageUrl(QStringLiteral("p3.htm")));
        QVERIFY(Voice().isSpeaking());
        bool ok = false;
        QCOMPARE(form->WB->plainText(&ok).trimmed(), QStringLiteral("Dams\n\nText of p3.htm."));
        // Still the one message from the stuck page, so the third page was read without complaint.
        QCOMPARE(m_prompts->messages().size(), 1);
    }

    // A page's script reaches nothing of the window it is shown in.
    void pageCannotTouchTheWindow()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        const QString caption = form->windowTitle();
        const QRect geometry = form->geometry();
        // Counted before the page opens, so that a window made by its window.open() would show as
        // one more.
        const qsizetype windows = QApplication::topLevelWidgets().size();
        // The title is set last in the script, so once "owned" is seen all the attempts before it
        // have been made and the checks need no further wait.
        writeFixtureFile(Module1::DataFolder + QStringLiteral("p2.htm"),
            "<p>Rivers</p><script>window.resizeTo(50, 50); window.moveTo(0, 0);"
            " window.open('p3.htm'); window.close();"
            " document.documentElement.requestFullscreen().catch(() => {});"
            " document.title = 'owned';</script>");
        click(form->ComNext);
        click(form->ComNext);
        QTRY_COMPARE_WITH_TIMEOUT(form->WB->title(), QStringLiteral("owned"), 10000);
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->geometry(), geometry);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        // The page is still in its place, so neither window.open() nor window.close() has led the
        // view away.
        QCOMPARE(form->WB->url(), pageUrl(QStringLiteral("p2.htm")));
    }

    void presenterKeys_data()
    {
        QTest::addColumn<QString>("before"); // n: Next pressed first
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::newRow("Right") << "" << int(Qt::Key_Right) << 0 << 0;
        QTest::newRow("Page Down") << "n" << int(Qt::Key_PageDown) << 0 << 1;
        QTest::newRow("Space") << "n" << int(Qt::Key_Space) << 0 << 1;
        QTest::newRow("Left") << "nn" << int(Qt::Key_Left) << 0 << 0;
        // Three clicks on Next lead to row 2, so Page Up gives row 1.
        QTest::newRow("Page Up") << "nnn" << int(Qt::Key_PageUp) << 0 << 1;
        QTest::newRow("Home") << "nnn" << int(Qt::Key_Home) << 0 << 0;
        QTest::newRow("End") << "" << int(Qt::Key_End) << 0 << 2;
        // At the last page the key stays without effect and does not go round to the first.
        QTest::newRow("Right on the last page") << "nnn" << int(Qt::Key_Right) << 0 << 2;
        QTest::newRow("Ctrl+Right is not ours")
            << "" << int(Qt::Key_Right) << int(Qt::ControlModifier) << -1;
    }

    void presenterKeys()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        frmMain *form = startOpened();
        QVERIFY(form);
        // Only the number of letters counts here; each one is a click on Next.
        for (int i = 0; i < before.size(); ++i)
            click(form->ComNext);
        // The keyboard is put inside the web page on purpose: the keys must work although the page
        // would otherwise take them for scrolling.
        QVERIFY(focusPage(form));
        press(form, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form->List1->currentRow(), row);
        if (row >= 0)
            QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p%1.htm").arg(row + 1)));
    }

    // The zoom the presenter chose stays for every page of the show.
    void zoomKeysHoldForTheShow()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        form->setFocus();
        // Two steps up from 1.0, the first to 1.1 and the second to 1.25. Both ways of typing plus
        // are used, with Shift and as the unshifted equals key.
        press(form, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        press(form, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(form->WB->zoomFactor(), 1.25);
        click(form->ComNext);
        QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p1.htm")));
        // The zoom is compared again only when the new page has loaded, so that a reset during
        // loading would be noticed.
        QTRY_VERIFY(!form->WB->isLoading());
        QCOMPARE(form->WB->zoomFactor(), 1.25);
        QVERIFY(focusPage(form));
        // One step down from 1.25 is 1.1, which shows that the steps follow a fixed row of factors
        // and not a constant difference.
        press(form, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(form->WB->zoomFactor(), 1.1);
        press(form, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(form->WB->zoomFactor(), 1.0);
        QCOMPARE(form->List1->currentRow(), 0); // no key did anything else
    }

    void readAndPauseKeys()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        QVERIFY(focusPage(form));
        press(form, Qt::Key_R);
        QVERIFY(Voice().isSpeaking());
        // The same key pauses and resumes; the buttons must follow it just as they follow a click.
        press(form, Qt::Key_P);
        QVERIFY(Voice().isPaused());
        QVERIFY(form->ComResume->isVisible());
        press(form, Qt::Key_P);
        QVERIFY(!Voice().isPaused());
        QVERIFY(form->ComStop->isVisible());
    }

    void keysActedOnNeverReachThePage()
    {
        ProjectFixture fixture;
        // A single page, so that the page keys have nowhere to go and the same page, with its
        // record of keys, stays loaded.
        fixture.pages = {{QStringLiteral("Keys"), QStringLiteral("keys.htm")}};
        frmMain *form = startWith(fixture, QStringLiteral("Keys.Ovd"));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        // The page notes each keydown it receives in window.keys, which inPage() reads back at the
        // end.
        writeFixtureFile(Module1::DataFolder + QStringLiteral("keys.htm"),
            "<p>Keys</p><script>window.keys = [];"
            " document.addEventListener('keydown', function(e) { window.keys.push(e.key); });"
            "</script>");
        click(form->ComNext);
        QVERIFY(focusPage(form));
        // On the last page these move nowhere, but they are still the window's.
        for (int key : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_End})
            press(form, key);
        press(form, Qt::Key_Down); // scrolling stays the page's
        // Down was sent last, so when it has arrived a key let through before it would stand in
        // front of it. The list holding ArrowDown alone proves that none of the others reached the
        // page.
        QTRY_COMPARE(inPage(form, QStringLiteral("window.keys.join(',')")).toString(),
            QStringLiteral("ArrowDown"));
    }

    void typingInAPageField_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("text box") << QByteArray("<input id='f' value='a'>");
        QTest::newRow("text area") << QByteArray("<textarea id='f'>a</textarea>");
        QTest::newRow("password") << QByteArray("<input id='f' type='password' value='a'>");
        QTest::newRow("search box") << QByteArray("<input id='f' type='search' value='a'>");
    }

    void typingInAPageField()
    {
        QFETCH(QByteArray, field);
        frmMain *form = startOpened();
        QVERIFY(form);
        writeFixtureFile(Module1::DataFolder + QStringLiteral("p2.htm"), "<p>Form</p>" + field);
        click(form->ComNext);
        click(form->ComNext);
        QVERIFY(focusPage(form));
        // Focuses the field and puts the cursor behind its one letter, so that the typing below
        // starts from a known place in each kind of field.
        inPage(form,
            QStringLiteral("var f = document.getElementById('f'); f.focus();"
                           " f.setSelectionRange(1, 1);"));
        // The focused widget accepts text input only when the page has an editable field in focus,
        // so this waits until the window's side knows of it too.
        QTRY_VERIFY(QApplication::focusWidget()->inputMethodQuery(Qt::ImEnabled).toBool());
        // From "a" with the cursor at 1, Space, R and P give "a rp". Left and End move the cursor,
        // Home puts it at 0 and Right at 1, so the x typed next lands behind the a and the field
        // reads "ax rp". A key kept by the window would change that result.
        for (int key : {Qt::Key_Space, Qt::Key_R, Qt::Key_P, Qt::Key_Left, Qt::Key_End,
                 Qt::Key_Home, Qt::Key_Right})
            press(form, key);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTRY_COMPARE(inPage(form, QStringLiteral("document.getElementById('f').value")).toString(),
            QStringLiteral("ax rp"));
        QCOMPARE(form->List1->currentRow(), 1);

        // Out of the field, the keys are the presenter's again.
        inPage(form, QStringLiteral("document.getElementById('f').blur()"));
        // Leaving the field reaches the window a little later, and until then Right would still go
        // to the page.
        QTRY_VERIFY(!QApplication::focusWidget()->inputMethodQuery(Qt::ImEnabled).toBool());
        press(form, Qt::Key_Right);
        QCOMPARE(form->List1->currentRow(), 2);
    }

    void fastPressesMoveOnePageEach_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("clicks on Next") << "click";
        QTest::newRow("Right key") << "key";
        QTest::newRow("after a click in the list") << "list";
        QTest::newRow("back with Left") << "back";
    }

    void fastPressesMoveOnePageEach()
    {
        QFETCH(QString, how);
        ProjectFixture fixture;
        // Thirty pages leave room for five steps either way from row 16 without meeting an end of
        // the list.
        fixture.pages = manyPages(30);
        frmMain *form = startWith(fixture, QStringLiteral("Fast%1.Ovd").arg(how));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        showAgent();
        form->ComAutoRead->setChecked(true);
        // Row 16 is p17.htm, since rows count from 0 and pages from 1.
        form->List1->setCurrentRow(16);
        QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p17.htm")));
        QTRY_VERIFY(Voice().isSpeaking());
        QVERIFY(focusPage(form));

        // Five presses 100 ms apart, each while the page change before it still
        // waits: timers of their own, as input comes, so they arrive inside that wait.
        const bool back = how == u"back";
        const int start = 16;
        int pressed = 0;
        for (int i = 1; i <= 5; ++i) {
            // The loop's i is copied because it has changed by the time the timer fires. The rest
            // is taken by reference, so the test waits for all five presses before it goes on.
            QTimer::singleShot(100 * i, form, [&, i] {
                ++pressed;
                if (how == u"click")
                    click(form->ComNext);
                else if (how == u"key")
                    press(form, Qt::Key_Right);
                else if (back)
                    press(form, Qt::Key_Left);
                else if (i == 1) {
                    // The list's own click chooses the row below, then Next goes on.
                    const QRect row = form->List1->visualItemRect(form->List1->item(start + 1));
                    QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, row.center());
                } else
                    click(form->ComNext);
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(pressed, 5, 20000);
        // Row 21 going forward or 11 going back. In the list case the click takes row 17 and the
        // four clicks on Next lead to 21 as well.
        const int row = back ? start - 5 : start + 5;
        QCOMPARE(form->List1->currentRow(), row);
        QCOMPARE(form->List2.currentRow(), row);
        // The row marked is the page shown, and the page read is that page.
        QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p%1.htm").arg(row + 1)));
        // The marking must have moved with the row and not have stayed behind on a page that was
        // passed over.
        QCOMPARE(form->List1->selectedItems().size(), 1);
        QCOMPARE(form->List1->row(form->List1->selectedItems().first()), row);
        QTRY_VERIFY(Voice().isSpeaking());
        bool ok = false;
        // The text of a fixture page holds its own file name, so this shows which page the reading
        // takes its words from.
        QVERIFY(form->WB->plainText(&ok).contains(QStringLiteral("p%1.htm").arg(row + 1)));
    }

    void focusOnTheListChoosesNoPage()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        form->activateWindow();
        // Read comes right after the list in the tab order, so one Backtab from here lands on the
        // list.
        form->ComTalke->setFocus(Qt::TabFocusReason);
        // A picture of the list without the focus, to be compared with the same list once it has
        // it.
        const QImage unfocused = form->List1->grab().toImage();
        press(form, Qt::Key_Backtab);
        QTRY_COMPARE(QApplication::focusWidget(), form->List1);
        QTest::qWait(700); // longer than a page change's wait
        // Getting the focus must not choose the first row, which would turn the page for a user
        // who only passes by with Tab.
        QCOMPARE(form->List1->currentRow(), -1);
        QCOMPARE(form->WB->url(), QUrl::fromLocalFile(Module1::WelcomePage));
        QVERIFY(form->List1->grab().toImage() != unfocused); // the focus shows

        // Choosing is the user's: Down takes the first page.
        press(form, Qt::Key_Down);
        QTRY_COMPARE(form->List1->currentRow(), 0);
        QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p1.htm")));
        const QImage focusedRow = form->List1->grab().toImage();
        form->ComTalke->setFocus(Qt::TabFocusReason);
        // The chosen row too must look different with and without the keyboard in the list.
        QVERIFY(form->List1->grab().toImage() != focusedRow);
    }

    void tabOrderFollowsTheScreen()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        form->activateWindow();
        form->List1->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), form->List1);
        QList<QWidget *> order;
        // Walks on with Tab until Exit, the page or no widget is reached. The limit of twelve
        // keeps a tab order that goes round in a circle from looping for good.
        for (int i = 0; i < 12; ++i) {
            press(form, Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus == form->ComExit || form->WB->isAncestorOf(focus))
                break;
            order << focus;
        }
        QCOMPARE(QApplication::focusWidget(), form->ComExit);
        QVERIFY(order.size() >= 7);
        QCOMPARE(order.first(), form->ComTalke);
        QCOMPARE(order.at(1), form->ComAutoRead);
        // Each control must begin further right than the one before it. Starting from -1 lets a
        // first control at the very edge pass.
        int x = -1;
        for (QWidget *w : std::as_const(order)) {
            const int left = w->mapTo(form, QPoint(0, 0)).x();
            QVERIFY2(left > x, qPrintable(w->accessibleName()));
            x = left;
        }
        // Behind Exit, the last control of the bar, comes the page itself.
        press(form, Qt::Key_Tab);
        QVERIFY(form->WB->isAncestorOf(QApplication::focusWidget()));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        frmMain *form = startOpened();
        QVERIFY(form);
        click(form->ComNext);
        click(form->ComNext);
        form->activateWindow();
        // With the second page shown, Back leads to row 0. If the key were taken as the
        // presenter's instead, the row would be 2.
        form->ComBack->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), form->ComBack);
        press(form, key); // the button's, not the presenter's next page
        QCOMPARE(form->List1->currentRow(), 0);
    }

    // Whatever bar control had the last click, Space is the next page and Enter
    // changes nothing: no setting changes by surprise.
    void presenterKeysAfterAClickOnTheBar_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("tabbedFirst"); // the keyboard had put the focus on Auto Read
        QTest::newRow("Auto Read") << "Auto Read" << false;
        QTest::newRow("Auto Read, reached by Tab before") << "Auto Read" << true;
        QTest::newRow("Read") << "Read current page" << true;
        QTest::newRow("Pause") << "Pause reading" << true;
        QTest::newRow("Resume") << "Resume reading" << true;
        QTest::newRow("Back") << "Go previous page" << true;
        QTest::newRow("Next") << "Go next page" << true;
        QTest::newRow("music volume") << "Music volume" << true;
        QTest::newRow("the bar itself") << "bar" << true;
    }

    void presenterKeysAfterAClickOnTheBar()
    {
        QFETCH(QString, control);
        QFETCH(bool, tabbedFirst);
        frmMain *form = startOpened();
        QVERIFY(form);
        click(form->ComNext);
        // Resume can be clicked only while it is visible, so its row pauses first.
        if (control == u"Resume reading")
            click(form->ComStop);
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        if (tabbedFirst) {
            // The focus set by the keyboard on Auto Read must not survive the click on another
            // control, or the Space below would toggle the box.
            form->ComAutoRead->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), form->ComAutoRead);
        }
        if (control == u"bar") {
            // Between Pause and Back, where only the bar's picture is.
            const QPoint gap((form->ComStop->geometry().right() + form->ComBack->x()) / 2,
                form->ImageBar->geometry().center().y());
            // Makes sure that the point really hits no control: either nothing or only the
            // background picture lies there.
            QWidget *under = form->childAt(gap);
            QVERIFY(!under || under == static_cast<QWidget *>(form->BKPicture));
            QTest::mouseClick(form, Qt::LeftButton, {}, gap);
        } else {
            QWidget *target = nullptr;
            // Controls are found by the name they give to assistive tools, and only visible ones
            // count, since Pause and Resume share one place.
            for (QWidget *w : form->findChildren<QWidget *>()) {
                if (w->isVisible() && w->accessibleName() == control)
                    target = w;
            }
            QVERIFY(target);
            QTest::mouseClick(target, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        // Taken after the click, which may itself have changed the page, the box or the pause.
        // Only what the keys change after that is of interest.
        const int row = form->List1->currentRow();
        const bool autoRead = form->ComAutoRead->isChecked();
        const bool paused = form->ComResume->isVisible();
        QCOMPARE(autoRead, control == u"Auto Read");

        // Return must not press the control that was clicked last; a paused reading, for one,
        // stays paused.
        press(form, Qt::Key_Return);
        QCOMPARE(form->ComResume->isVisible(), paused);
        press(form, Qt::Key_Space);
        // One page further than after the click. From row 0, a click on Next gives 1 and Space
        // then 2, still within the three pages.
        QCOMPARE(form->List1->currentRow(), row + 1);
        QCOMPARE(form->ComAutoRead->isChecked(), autoRead);
        // A new page starts unpaused.
        QVERIFY(!form->ComResume->isVisible());
        // The keyboard user still toggles the box with Tab and Space.
        form->ComAutoRead->setFocus(Qt::TabFocusReason);
        press(form, Qt::Key_Space);
        QCOMPARE(form->ComAutoRead->isChecked(), !autoRead);
        QCOMPARE(form->List1->currentRow(), row + 1);
    }

    // The box's words stand beside it in the bar's type, whole and always
    // shown, clear of the buttons, at the smallest window and at full screen.
    void autoReadWordsAlwaysShow_data()
    {
        QTest::addColumn<bool>("smallest");
        QTest::newRow("full screen") << false;
        QTest::newRow("smallest window") << true;
    }

    void autoReadWordsAlwaysShow()
    {
        QFETCH(bool, smallest);
        frmMain *form = startOpened();
        QVERIFY(form);
        if (smallest) {
            form->showNormal();
            // Smaller than the window allows, so it stops at its minimum size, which is waited for
            // in place of a fixed number.
            form->resize(300, 200);
            QTRY_COMPARE(form->size(), form->minimumSize());
        }
        QCheckBox *box = form->ComAutoRead;
        QCOMPARE(box->text(), QStringLiteral("Auto Read"));
        QVERIFY(box->isVisible());
        QVERIFY(box->font().bold());
        QCOMPARE(box->font().pointSizeF(), form->ComTalke->font().pointSizeF());
        // At least as wide as the box asks for, so that its words are not cut off.
        QVERIFY(box->width() >= box->sizeHint().width());
        QVERIFY(box->height() >= QFontMetrics(box->font()).height());
        QVERIFY(form->ImageBar->geometry().contains(box->geometry()));
        QVERIFY(!box->geometry().intersects(form->ComTalke->geometry()));
        QVERIFY(!box->geometry().intersects(form->ComStop->geometry()));
        QCOMPARE(form->ComResume->geometry(), form->ComStop->geometry());
        // Drawn: light letters on the dark bar to the right of the box.
        const QImage shot = form->grab(box->geometry()).toImage();
        int light = 0;
        // Starts as far to the right as the box is high, past the square of the tick box, so that
        // only the letters are counted.
        for (int x = box->height(); x < shot.width(); ++x) {
            for (int y = 0; y < shot.height(); ++y)
                light += qGray(shot.pixel(x, y)) > 200;
        }
        // More than forty light pixels are taken as proof that the words are drawn and do not
        // vanish in the dark bar.
        QVERIFY2(light > 40, qPrintable(QString::number(light)));
    }

    void minimumSizeKeepsTheBarApart()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        form->showNormal();
        form->resize(300, 200);
        QTRY_COMPARE(form->size(), form->minimumSize());
        QVERIFY(form->width() < 800);
        // Resume is left out because it shares the place of Pause and would overlap it by design.
        const QList<QWidget *> bar {form->ComTalke, form->ComAutoRead, form->ComStop, form->ComBack,
            form->ComNext, form->MP, form->ComHelp, form->ComMin, form->ComExit};
        // Compares each pair once: the nine controls make 36 pairs.
        for (int i = 0; i < bar.size(); ++i) {
            for (int j = i + 1; j < bar.size(); ++j)
                QVERIFY2(!bar[i]->geometry().intersects(bar[j]->geometry()),
                    qPrintable(bar[i]->accessibleName() + u'/' + bar[j]->accessibleName()));
        }
    }

    void kioskGoesRoundAfterEachReading_data()
    {
        QTest::addColumn<bool>("agent");
        QTest::newRow("the agent reads") << true;
        QTest::newRow("no agent: pages stay their time") << false;
    }

    void kioskGoesRoundAfterEachReading()
    {
        QFETCH(bool, agent);
        frmMain *form = startKiosk(agent, QStringLiteral("Kiosk%1.Ovd").arg(agent));
        QVERIFY(form);
        // The unattended show turns Auto Read on by itself; the fixture does not ask for it.
        QVERIFY(form->ComAutoRead->isChecked());

        // Watched between events: the rows shown, and whether the agent spoke
        // just before each change.
        QList<int> rows;
        QList<bool> speakingBefore;
        int lastRow = form->List1->currentRow();
        bool lastSpeaking = false;
        QTimer watch;
        // On each tick the row is compared before the voice is asked again, so lastSpeaking still
        // holds the state from the tick before the change. A page turned in the middle of a
        // reading would therefore be recorded as true.
        connect(&watch, &QTimer::timeout, form, [&] {
            if (form->List1->currentRow() != lastRow) {
                lastRow = form->List1->currentRow();
                rows << lastRow;
                speakingBefore << lastSpeaking;
            }
            // The agent's window is asked for first, so that in a show without an agent the voice
            // is not touched.
            lastSpeaking = AgentWindow::exists() && Voice().isSpeaking();
        });
        watch.start(5);
        // Four changes cover one whole round of the three pages and the step from the last back to
        // the first.
        QTRY_VERIFY_WITH_TIMEOUT(rows.size() >= 4, 60000);
        QCOMPARE(rows.mid(0, 4), (QList<int> {0, 1, 2, 0}));
        // Each page followed the end of the reading before it.
        QVERIFY(!speakingBefore.contains(true));
        if (agent)
            QTRY_VERIFY(Voice().isSpeaking());
    }

    void kioskEndsOnUserInput_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a key") << true;
        QTest::newRow("a click") << false;
    }

    void kioskEndsOnUserInput()
    {
        QFETCH(bool, byKey);
        frmMain *form = startKiosk(true, QStringLiteral("KioskEnd%1.Ovd").arg(byKey));
        QVERIFY(form);
        const KioskShow::Timing &quick = form->kiosk()->timing();
        // Waits for the second page, so the show is known to move by itself before it is
        // interrupted.
        QTRY_COMPARE_WITH_TIMEOUT(form->List1->currentRow(), 1, 60000);
        QVERIFY(focusPage(form));
        if (byKey)
            press(form, Qt::Key_Right);
        else
            click(form->ComNext);
        QVERIFY(!form->kiosk()->isRunning());
        // The first press only ends the unattended show; it is not also taken as a step to the
        // next page.
        QCOMPARE(form->List1->currentRow(), 1); // the show stays where it is
        QTRY_VERIFY_WITH_TIMEOUT(!Voice().isSpeaking(), 30000);
        // 100 + 10 * 20 = 300 ms after the reading's end, longer than the pause after which the
        // show would have gone on by itself.
        QTest::qWait(quick.pauseMs + 10 * quick.watchMs);
        QCOMPARE(form->List1->currentRow(), 1);
        // Then the keys are the presenter's again.
        press(form, Qt::Key_Right);
        QCOMPARE(form->List1->currentRow(), 2);
    }

    void laterResizeKeepsListAndPageView()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        // Measured at the opening size, before the window is made smaller, since these are the
        // sizes that must not change.
        const int listWidth = form->List1->width();
        const int pageHeight = form->WB->height();
        form->showNormal();
        // Narrower than the screen, a little wider than the smallest window.
        const int width = form->minimumWidth() + 30;
        // The condition of this test: the window becomes narrower than the list's right edge, so a
        // list that followed the window would have to shrink.
        QVERIFY(width < listWidth + form->List1->x());
        form->resize(width, 520);
        QTRY_COMPARE(form->width(), width);
        QCOMPARE(form->List1->width(), listWidth);
        QCOMPARE(form->WB->height(), pageHeight);
        // Only the page view's width follows the window; its height stays as it was.
        QCOMPARE(form->WB->width(), width);
        // Next begins at the middle of the window. The half is taken in twips and then turned into
        // pixels, so that rounding falls the same way as in the window's layout.
        QCOMPARE(form->ComNext->x(), Twips::toPixels(Twips::fromPixels(width) / 2));
    }
};

ORVANTA_TEST_MAIN(tst_FrmMain)
#include "tst_frmmain.moc"

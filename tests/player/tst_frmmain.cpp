#include "AppFolder.h"
#include "DataFolder.h"
#include "FixtureFile.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "MusicBar.h"
#include "PageView.h"
#include "PictureButton.h"
#include "PlayerForms.h"
#include "ProjectFixture.h"
#include "ScriptedPrompts.h"
#include "SoundOutputs.h"
#include "SpeechControl.h"
#include "TestMain.h"
#include "Twips.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/frmMain.h"
#include "player/frmVedio.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVideoWidget>
#include <QWebEnginePage>

#include <signal.h>

// Drives the real main window of a started player with QTest events.
class tst_FrmMain : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<InstanceLock> m_lock;

    frmMain *startWith(ProjectFixture fixture, const QString &name)
    {
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_lock = std::make_unique<InstanceLock>(
            QStringLiteral("OrvaplayFormTest%1").arg(QCoreApplication::applicationPid()));
        if (Module1::StartPlayer({fixture.write(m_dir.path(), name)}, *m_lock)
            != Module1::Start::Running)
            return nullptr;
        return Forms::main();
    }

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
        QByteArray content;
        if (kind == u"text")
            content = QByteArray("This is a letter, not a song.\n").repeated(200);
        else if (kind == u"corrupt")
            content = good.left(120) + QByteArray(good.size() - 120, char(0xa5));
        else if (kind == u"truncated")
            content = good.left(good.size() / 3);
        return writeFixtureFile(m_dir.filePath(kind + QStringLiteral(".media")), content);
    }

    QUrl pageUrl(const QString &file) const
    {
        return QUrl::fromLocalFile(Module1::DataFolder + file);
    }

private slots:
    void initTestCase()
    {
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
        SoundOutputs::setCountForTesting([] { return 1; });
    }

    void cleanup()
    {
        Module1::setEndProgramForTesting({});
        PlayerForms::unloadAll();
        m_prompts.reset();
        m_lock.reset();
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("row");
        QTest::newRow("welcome") << "" << -1;
        QTest::newRow("back on the welcome page") << "b" << -1;
        QTest::newRow("next") << "n" << 0;
        QTest::newRow("next x3") << "nnn" << 2;
        QTest::newRow("fourth next does nothing") << "nnnn" << 2;
        QTest::newRow("then back") << "nnnnb" << 1;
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
        QCOMPARE(form->List2.currentRow(), row);
        if (row >= 0)
            QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p%1.htm").arg(row + 1)));
        else
            QCOMPARE(form->WB->url(), QUrl::fromLocalFile(Module1::WelcomePage));
    }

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
        QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(form->List2.currentRow(), 1);
        QTRY_COMPARE(form->WB->url(), pageUrl(QStringLiteral("p2.htm")));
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
        Voice().speak(QStringLiteral("Something long from before that is still being said."));

        bool resetOnBegin = false;
        connect(form->WB, &PageView::downloadBegin, form,
            [&resetOnBegin] { resetOnBegin = !Voice().isSpeaking(); });
        click(form->ComNext);
        QVERIFY(resetOnBegin); // the new page silenced the old speech at once
        QCOMPARE(Voice().isSpeaking(), autoRead);
        QVERIFY(form->ComStop->isVisible());
    }

    void readingWithoutAVisibleAgentIsSilent()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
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
        QCOMPARE(form->ComResume->geometry(), form->ComStop->geometry());

        click(form->ComResume);
        QVERIFY(!Voice().isPaused());
        QVERIFY(form->ComStop->isVisible());
        QVERIFY(!form->ComResume->isVisible());
    }

    void pausedThenAnotherPage_data()
    {
        QTest::addColumn<bool>("autoRead");
        QTest::addColumn<bool>("resumeShown");
        QTest::newRow("without auto read the resume button stays") << false << true;
        QTest::newRow("auto read starts over with pause shown") << true << false;
    }

    void pausedThenAnotherPage()
    {
        QFETCH(bool, autoRead);
        QFETCH(bool, resumeShown);
        frmMain *form = startOpened();
        QVERIFY(form);
        showAgent();
        form->ComAutoRead->setChecked(autoRead);
        click(form->ComTalke);
        click(form->ComStop);
        click(form->ComNext);
        QCOMPARE(form->ComResume->isVisible(), resumeShown);
        QCOMPARE(form->ComStop->isVisible(), !resumeShown);
        if (resumeShown) {
            QVERIFY(!Voice().isSpeaking());
            click(form->ComResume); // resumes nothing, swaps back
            QVERIFY(form->ComStop->isVisible());
            QVERIFY(!Voice().isSpeaking());
        }
    }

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
        QVERIFY(ended);
        QVERIFY(sawFrames);
        QVERIFY(agentGoneAtFirstFrame);
        QCOMPARE(visibleAtEnd, QStringList {"StretchedImage"}); // only the background picture
        QVERIFY(!form->WB->isVisible());
        QCOMPARE(form->AnimPhase, 1);
        QVERIFY(qAbs(listWidthAtEnd - 500) <= Twips::PerPixel);
        QVERIFY(endedAfter >= 1500);
    }

    void videoThatEndsOpensTheMainWindow()
    {
        ProjectFixture fixture;
        fixture.startVideo = QStringLiteral("intro.ogv");
        fixture.dataFiles[fixture.startVideo] = shortClip();
        QVERIFY(startWith(fixture, QStringLiteral("Video.Ovd")));
        QVERIFY(Forms::videoExists());
        QVERIFY(Forms::video()->isVisible());
        QVERIFY(!Forms::main()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(Forms::main()->isVisible(), 15000);
        QTRY_VERIFY(!Forms::videoExists());
        QTRY_COMPARE_WITH_TIMEOUT(Forms::main()->AnimPhase, 2, 10000);
    }

    void videoSkipped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("key") << "key";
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
        fixture.startVideo
            = how == u"outside" ? QStringLiteral("../short.ogv") : QStringLiteral("intro.ogv");
        if (how == u"click" || how == u"key")
            fixture.dataFiles[fixture.startVideo] = shortClip();
        else if (how != u"missing" && how != u"outside")
            fixture.dataFiles[fixture.startVideo] = brokenMedia(how);
        QVERIFY(startWith(fixture, QStringLiteral("Skip%1.Ovd").arg(how)));
        if (how == u"click") {
            QVERIFY(Forms::videoExists());
            QTest::mouseClick(Forms::video()->video(), Qt::LeftButton);
        } else if (how == u"key") {
            QVERIFY(Forms::videoExists());
            QTest::keyClick(Forms::video(), Qt::Key_Space);
        }
        QTRY_VERIFY_WITH_TIMEOUT(Forms::main()->isVisible(), 3000);
        QTRY_VERIFY(!Forms::videoExists());
        QCOMPARE(m_prompts->shown.size(), 0); // no error dialog of the player
    }

    void musicPlaysOverAndOver()
    {
        ProjectFixture fixture;
        fixture.music = QStringLiteral("tune.ogv");
        fixture.dataFiles[fixture.music] = shortClip();
        frmMain *form = startWith(fixture, QStringLiteral("Music.Ovd"));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        QCOMPARE(form->MP->player()->loops(), 110);
        QTRY_COMPARE(form->MP->player()->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(form->MP->output()->volume(), 0.5f);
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
        QTRY_VERIFY_WITH_TIMEOUT(!bar->canPlay(), 10000);
        // The bar tells the truth: nothing plays, nothing offers a pause.
        QCOMPARE(bar->player()->playbackState(), QMediaPlayer::StoppedState);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("The music cannot be played"));
        QCOMPARE(bar->toolTip(), QStringLiteral("The music cannot be played"));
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
        QSignalSpy terminated(form->WB->page(), &QWebEnginePage::renderProcessTerminated);
        QVERIFY(::kill(pid_t(form->WB->page()->renderProcessPid()), SIGKILL) == 0);
        QVERIFY(terminated.wait(15000));

        click(next ? form->ComNext : form->ComTalke);
        QTRY_COMPARE(
            form->WB->url(), pageUrl(next ? QStringLiteral("p2.htm") : QStringLiteral("p1.htm")));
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
        writeFixtureFile(Module1::DataFolder + QStringLiteral("p2.htm"),
            "<p>Stuck</p><script>setTimeout(function() { document.title = 'spinning';"
            " while (true) {} }, 100);</script>");
        click(form->ComNext);
        click(form->ComNext);
        QTRY_COMPARE_WITH_TIMEOUT(form->WB->title(), QStringLiteral("spinning"), 10000);

        // Its text cannot be had: the user is told, not left in silence.
        click(form->ComTalke);
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_prompts->messages().first().text,
            QStringLiteral(
                "The text of this page could not be obtained, so it is not read aloud."));
        QVERIFY(!Voice().isSpeaking());

        form->ComAutoRead->setChecked(true);
        click(form->ComNext);
        QCOMPARE(form->WB->url(), pageUrl(QStringLiteral("p3.htm")));
        QVERIFY(Voice().isSpeaking());
        bool ok = false;
        QCOMPARE(form->WB->plainText(&ok).trimmed(), QStringLiteral("Dams\n\nText of p3.htm."));
        QCOMPARE(m_prompts->messages().size(), 1);
    }

    void laterResizeKeepsListAndPageView()
    {
        frmMain *form = startOpened();
        QVERIFY(form);
        const int listWidth = form->List1->width();
        const int pageHeight = form->WB->height();
        form->showNormal();
        form->resize(700, 500);
        QTRY_COMPARE(form->width(), 700);
        QCOMPARE(form->List1->width(), listWidth);
        QCOMPARE(form->WB->height(), pageHeight);
        QCOMPARE(form->WB->width(), 700);
        QCOMPARE(form->ComNext->x(), Twips::toPixels(Twips::fromPixels(700) / 2));
    }
};

ORVANTA_TEST_MAIN(tst_FrmMain)
#include "tst_frmmain.moc"

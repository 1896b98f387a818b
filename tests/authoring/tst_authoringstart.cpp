// The authoring tool's start-up, its shared routines and the start window.
#include "AgentWindow.h"
#include "AppFolder.h"
#include "FocusRing.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "MusicBar.h"
#include "PageView.h"
#include "PictureButton.h"
#include "ProjectFixture.h"
#include "SoundOutputs.h"
#include "TestMain.h"
#include "Twips.h"
#include "WizardSession.h"
#include "authoring/CommonDialog.h"
#include "authoring/Forms.h"
#include "authoring/MediaPane.h"
#include "authoring/Module1.h"
#include "authoring/RecentProjects.h"
#include "authoring/frm1.h"
#include "authoring/frm2.h"
#include "authoring/frm3.h"
#include "authoring/frm4.h"
#include "authoring/frmStart.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Drives the tool's real forms. Most cases create a WizardSession first, so dialogs are answered
// from a script and sounds, player starts and program ends are recorded. Answers are queued before
// the step that asks for them, because the question is put and answered inside that call.
class tst_AuthoringStart : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the suite, so each call of useFolderWithSounds() writes the same two files
    // in it again.
    QTemporaryDir m_dir;

    // A box tidied on every change, as the wizard's boxes are.
    struct TidiedBox
    {
        // The box is also the context object of the connection, so the link ends with it and the
        // captured this is not used after the struct is gone.
        QLineEdit box;
        TidiedBox()
        {
            QObject::connect(
                &box, &QLineEdit::textChanged, &box, [this] { Module1::TrimSpaces(&box); });
        }
    };

    // An application folder whose click sounds the recorder can hear being asked for.
    void useFolderWithSounds()
    {
        // The caller needs a recorder installed, its own RecordingSounds or the one in a
        // WizardSession. The files hold four bytes and no sound; they are there because PlayWave
        // skips a file that does not exist.
        const QString app = m_dir.filePath(QStringLiteral("app"));
        QDir().mkpath(app);
        for (const char *name : {"Mmove.wav", "Mclick.wav"}) {
            QFile sound(app + u'/' + QLatin1String(name));
            if (sound.open(QIODevice::WriteOnly))
                sound.write("RIFF");
        }
        // Stays in force until cleanup() sets the folder back.
        AppFolder::setPathForTesting(app);
    }

private slots:
    void initTestCase() { AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR)); }

    // Qt Test runs this after every case and after every data row, also a failed one, so a folder
    // set by one case does not reach the next.
    void cleanup() { AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR)); }

    // The rule behind the rows: leading spaces all go, a run of trailing spaces shrinks to one,
    // inner spaces stay. The one trailing space has to survive, or nobody could type a second word
    // into a box that is tidied on every change.
    void trimSpaces_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("leading space") << " Nile"
                                       << "Nile";
        QTest::newRow("two leading spaces pasted") << "  Nile"
                                                   << "Nile";
        QTest::newRow("doubled trailing space") << "Nile  "
                                                << "Nile ";
        QTest::newRow("many trailing spaces") << "Nile     "
                                              << "Nile ";
        QTest::newRow("one trailing space") << "Nile "
                                            << "Nile ";
        QTest::newRow("inner spaces kept") << "The  Nile"
                                           << "The  Nile";
        // Spaces alone count as leading ones, so nothing is left, not the single space a trailing
        // run would keep.
        QTest::newRow("spaces only") << "    "
                                     << "";
        QTest::newRow("both ends") << "  The Nile  "
                                   << "The Nile ";
    }

    void trimSpaces()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TidiedBox tidied;
        // setText() brings the whole text in one change, as a paste does; trimSpacesWhileTyping()
        // covers the key-by-key way.
        tidied.box.setText(typed);
        QCOMPARE(tidied.box.text(), kept);
    }

    void trimSpacesWhileTyping()
    {
        TidiedBox tidied;
        // Each key is tidied before the next arrives. The first space is dropped at once, "A
        // river" makes 7 characters, the next space makes 8 and the last one is dropped again,
        // which gives the caret position 8 below.
        QTest::keyClicks(&tidied.box, QStringLiteral(" A river  "));
        QCOMPARE(tidied.box.text(), QStringLiteral("A river "));
        QCOMPARE(tidied.box.cursorPosition(), 8); // the caret stays at the end
        // The kept trailing space now becomes an inner one, so the next word is set apart from the
        // last.
        QTest::keyClicks(&tidied.box, QStringLiteral("x"));
        QCOMPARE(tidied.box.text(), QStringLiteral("A river x"));
    }

    void selectAllText()
    {
        QLineEdit box(QStringLiteral("Nile.htm"));
        // The caret starts in the middle, so a selection that ran only from the caret to one end
        // would fail.
        box.setCursorPosition(3);
        Module1::SelectAllText(&box);
        QCOMPARE(box.selectedText(), QStringLiteral("Nile.htm"));
    }

    void startShowsTheStartWindow()
    {
        WizardSession session;
        QVERIFY(session.start());
        QCOMPARE(Module1::AppFolder(), AppFolder::path());
        QCOMPARE(Module1::WorkPath, Module1::AppFolder());
        // Exactly one slash at the end: file names are appended to this path directly, as
        // runSavedProject() shows with the player's name.
        QVERIFY(Module1::AppFolder().endsWith(u'/') && !Module1::AppFolder().endsWith(u"//"));
        frmStart *start = Forms::start();
        QVERIFY(start->isVisible());
        QCOMPARE(start->windowTitle(), QStringLiteral("Orvanta"));
        // The agent window and step 3 exist, hidden; step 3's preview is offline.
        QVERIFY(AgentWindow::exists() && AgentWindow::get()->isHidden());
        QVERIFY(Forms::stepExists(3) && Forms::step3()->isHidden());
        QVERIFY(Forms::step3()->WBView->isOffline());
        QCOMPARE(Module1::SharedDialog().Flags, 4111);
        QVERIFY(Module1::SharedDialog().CancelError);
        // The session reports one sound output, so the missing hardware question of noSoundCard()
        // must not come up here.
        QVERIFY(session.prompts.shown.isEmpty());
    }

    void secondInstanceEndsSilently()
    {
        // This session is not started. It is here for its scripted prompts, which would show any
        // question asked, and for the clean-up afterwards.
        WizardSession session;
        const QString name
            = QStringLiteral("OrvantaSecond%1").arg(QCoreApplication::applicationPid());
        // The lock stays held to the end of the case. A second lock object of the same name counts
        // as another instance even within one process, and the process id in the name keeps suites
        // running side by side apart.
        InstanceLock first(name);
        QVERIFY(!first.anotherInstanceRuns());
        InstanceLock second(name);
        QCOMPARE(Module1::StartProgram(second), Module1::Start::Ended);
        QVERIFY(session.prompts.shown.isEmpty());
        QVERIFY(!Forms::startExists());
        // Checked first: not even the sound question is asked.
        SoundOutputs::setCountForTesting([] { return 0; });
        // With no sound output a start would normally ask whether to go on. An empty prompt list
        // therefore proves that the instance check comes before the sound check.
        InstanceLock third(name);
        QCOMPARE(Module1::StartProgram(third), Module1::Start::Ended);
        QVERIFY(session.prompts.shown.isEmpty());
    }

    void noSoundCard_data()
    {
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::newRow("no: end") << Prompts::Answer::No;
        QTest::newRow("yes: go on") << Prompts::Answer::Yes;
    }

    void noSoundCard()
    {
        QFETCH(Prompts::Answer, answer);
        WizardSession session;
        // Set after the session is made, because its constructor installs a count of 1 that would
        // replace this one. The session's destructor clears it again.
        SoundOutputs::setCountForTesting([] { return 0; });
        session.prompts.answers << answer;
        // No makes StartProgram report an end and no start window is made; Yes goes on as if a
        // sound output were there. Either way the question is asked once.
        QCOMPARE(session.start(), answer == Prompts::Answer::Yes);
        QCOMPARE(session.prompts.messages().size(), 1);
        QCOMPARE(session.prompts.messages().first().title, QStringLiteral("Missing Hardware"));
        QCOMPARE(Forms::startExists(), answer == Prompts::Answer::Yes);
    }

    void playWave_data()
    {
        // The column "played" is the number of sounds expected. "waited" means something only
        // where that number is 1; the rows that play nothing carry false as a filler.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("played");
        QTest::addColumn<bool>("waited");
        QTest::newRow("flags 0 waits for the end") << "Mmove.wav" << 0 << 1 << true;
        QTest::newRow("flags 1 plays in the background") << "Mmove.wav" << 1 << 1 << false;
        QTest::newRow("missing file is skipped") << "Nothing.wav" << 0 << 0 << false;
        QTest::newRow("no name") << "" << 1 << 0 << false;
    }

    void playWave()
    {
        QFETCH(QString, file);
        QFETCH(int, flags);
        QFETCH(int, played);
        QFETCH(bool, waited);
        // Looked up in the application folder, never the current one.
        useFolderWithSounds();
        const QString here = QDir::currentPath();
        // The current folder now differs from the application folder, so a lookup relative to it
        // would go to the wrong place. It is put back before the first QCOMPARE, since a failing
        // check returns from the case at once.
        QDir::setCurrent(QStringLiteral(ORVANTA_TEST_APP_DIR));
        RecordingSounds sounds;
        Module1::PlayWave(file, flags);
        QDir::setCurrent(here);
        QCOMPARE(sounds.played.size(), played);
        // first() must not be called on an empty list, which is what the two silent rows leave.
        if (played)
            QCOMPARE(sounds.played.first(), qMakePair(file, waited));
    }

    void hoverSoundOncePerButtonEntered()
    {
        useFolderWithSounds();
        WizardSession session;
        QVERIFY(session.start());
        frmStart *start = Forms::start();
        // Counts over the whole session, so the expected numbers below add up from 1 to 4 instead
        // of starting afresh after each move. Only Mmove.wav played without waiting counts; click
        // sounds are passed over.
        const auto hovers = [&] {
            int n = 0;
            for (const auto &p : std::as_const(session.sounds.played))
                n += p == qMakePair(QStringLiteral("Mmove.wav"), false);
            return n;
        };
        // The handler is called directly here, with the button the pointer is over; the events
        // that lead to it come further down.
        start->ComsMouseMove(start->ComEdit);
        start->ComsMouseMove(start->ComEdit); // moving on within the button
        QCOMPARE(hovers(), 1);
        QVERIFY(start->Shape1->isVisible());
        // Shape1 is the bar that marks the current button. Its top sits 180 twips below the top of
        // that button, and the other cases use the same offset to tell which button it marks.
        QCOMPARE(start->Shape1->y(), start->ComEdit->y() + Twips::toPixels(180));
        start->ComsMouseMove(start->ComRun); // straight onto the next one
        QCOMPARE(hovers(), 2);
        // Leaving for the empty area forgets the last button. That is why ComRun, entered before,
        // is heard again below and the count goes from 2 to 3.
        start->Form_MouseMove(); // the empty area
        QVERIFY(start->Shape1->isHidden());
        start->ComsMouseMove(start->ComRun);
        QCOMPARE(hovers(), 3);

        // The window's own mouse events reach the same routines. Sent, not moved
        // with the pointer, which suites running side by side on one display share.
        const QPointF empty(start->width() - 5, 5);
        // Five pixels from the right edge and the top, well away from the column of buttons at the
        // left.
        QMouseEvent move(QEvent::MouseMove, empty, start->mapToGlobal(empty), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(start, &move);
        QVERIFY(start->Shape1->isHidden());
        // The old position (-1, -1) lies outside the button and the new one inside, which makes
        // this an entry. The bar was hidden just before, so the count rises to 4.
        QHoverEvent enter(QEvent::HoverEnter, QPointF(20, 10), QPointF(20, 10), QPointF(-1, -1));
        QApplication::sendEvent(start->ComCrate, &enter);
        QCOMPARE(start->Shape1->y(), start->ComCrate->y() + Twips::toPixels(180));
        QCOMPARE(hovers(), 4);
    }

    void hoverSoundOnEntry_data()
    {
        QTest::addColumn<QString>("from"); // where the pointer rests before it jumps in
        QTest::addColumn<QString>("before"); // "focus": the keyboard put the bar there first
        QTest::newRow("the empty area") << "empty"
                                        << "";
        // Focus alone already moves the bar to ComRun. If the sound depended on the bar changing
        // its place, this entry would be silent.
        QTest::newRow("the empty area, focus came meanwhile") << "empty"
                                                              << "focus";
        QTest::newRow("the About text, button focused") << "about"
                                                        << "focus";
        QTest::newRow("the next button") << "button"
                                         << "";
    }

    // A pointer jumps into a button through the window, as a quick slide does:
    // entering is heard once, whatever put the bar there before.
    void hoverSoundOnEntry()
    {
        QFETCH(QString, from);
        QFETCH(QString, before);
        useFolderWithSounds();
        WizardSession session;
        QVERIFY(session.start());
        frmStart *start = Forms::start();
        start->activateWindow();
        // The focus rows need an active window: without one, setFocus() gives ComRun no focus
        // event and the bar would not move.
        QVERIFY(QTest::qWaitForWindowActive(start));
        QWindow *window = start->windowHandle();
        const auto hovers = [&] {
            int n = 0;
            for (const auto &p : std::as_const(session.sounds.played))
                n += p == qMakePair(QStringLiteral("Mmove.wav"), false);
            return n;
        };
        const QPoint target = start->ComRun->geometry().center();
        // The empty resting place is half-way across the window at the height of ComRun, so the
        // jump goes straight sideways into the button.
        const QPoint rest = from == u"about" ? start->LAbout->geometry().center()
            : from == u"button"              ? start->ComEdit->geometry().center()
                                             : QPoint(start->width() / 2, target.y());
        QTest::mouseMove(window, rest);
        if (before == u"focus")
            start->ComRun->setFocus(Qt::TabFocusReason);
        // Checks the starting point of the row: the bar is at ComRun beforehand exactly when focus
        // was to put it there. In the button row it may stand at ComEdit, which does not count.
        QCOMPARE(
            start->Shape1->y() == start->ComRun->y() + Twips::toPixels(180), !before.isEmpty());
        // Taken after the pointer has come to rest, since resting on ComEdit can itself be heard.
        // Only the jump may then add one.
        const int heard = hovers();
        QTest::mouseMove(window, target);
        QCOMPARE(hovers(), heard + 1);
        QVERIFY(start->Shape1->isVisible());
        QCOMPARE(start->Shape1->y(), start->ComRun->y() + Twips::toPixels(180));
        // Five pixels further is still inside the button, so neither a new entry nor a new sound
        // is due.
        QTest::mouseMove(window, target + QPoint(5, 0)); // on within the button
        QCOMPARE(hovers(), heard + 1);
    }

    void flyAnimationEndsWhereItStarted()
    {
        useFolderWithSounds();
        WizardSession session;
        QVERIFY(session.start());
        frmStart *start = Forms::start();
        const int home = start->ComHelp->x();
        int furthest = home;
        QTimer watch;
        // The timer samples the button's place while ComFlay runs. That works only because ComFlay
        // lets events through and returns when the flight is over; a version that blocked the
        // event loop would leave furthest at home.
        connect(&watch, &QTimer::timeout, start,
            [&] { furthest = qMax(furthest, start->ComHelp->x()); });
        watch.start(5);
        start->ComFlay(start->ComHelp);
        QCOMPARE(start->ComHelp->x(), home);
        // The limit is a position, not a distance. The button rests at 300 twips, as
        // buttonsAreNamedByTheirToolTips() checks, so 390 asks for a flight of at least 90 twips
        // to the right.
        QVERIFY(furthest >= Twips::toPixels(390)); // it flew
        // The click is the first sound and is not waited for, so it does not hold up the flight.
        QCOMPARE(session.sounds.played.first(), qMakePair(QStringLiteral("Mclick.wav"), false));
    }

    void runSavedProject_data()
    {
        // No value stands for a cancelled dialog, an empty string for one accepted without a name.
        // The two are different answers, but neither may start the player.
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::newRow("cancelled") << std::optional<QString>();
        QTest::newRow("empty name") << std::optional<QString>(QString());
        QTest::newRow("path with spaces")
            << std::optional<QString>("/home/t/My Shows/The Nile.Ovd");
    }

    void runSavedProject()
    {
        QFETCH(std::optional<QString>, chosen);
        WizardSession session;
        QVERIFY(session.start());
        // A name left over from an earlier use of the shared dialog. The request must come with an
        // empty name, so the handler has to clear it before it opens the dialog.
        Module1::SharedDialog().FileName = QStringLiteral("earlier.htm");
        session.prompts.files << chosen;
        // The session's settings list no recent project, so the button goes straight to the file
        // dialog and one prompt is all that appears. With recent projects a menu comes first, as
        // in recentProjectsInEditAndRun().
        QTest::mouseClick(Forms::start()->ComRun, Qt::LeftButton);
        QCOMPARE(session.prompts.shown.size(), 1);
        QCOMPARE(session.prompts.shown.first().request.filter,
            QStringLiteral("Orvanta File (*.Ovd)|*.Ovd"));
        QCOMPARE(session.prompts.shown.first().request.fileName, QString());
        if (chosen && !chosen->isEmpty()) {
            QCOMPARE(session.playerStarts.size(), 1);
            // One argument, unquoted, however many spaces the path holds.
            QCOMPARE(session.playerStarts.first(),
                QStringList({Module1::AppFolder() + QStringLiteral("Orvaplay"), *chosen}));
        } else {
            QVERIFY(session.playerStarts.isEmpty());
        }
        // Running a project leaves the start window on screen, and so does backing out of the
        // dialog.
        QVERIFY(Forms::start()->isVisible());
        QCOMPARE(session.prompts.messages().size(), 0);
    }

    void recentProjectsInEditAndRun_data()
    {
        QTest::addColumn<QString>("button");
        // Counts the menu's entries from 0: 0 opens the dialog, 1 is the line between, 2 is the
        // one project that still exists.
        QTest::addColumn<std::optional<int>>("pick"); // the menu's entry; none closes it
        QTest::newRow("Edit, a recent project") << "edit" << std::optional<int>(2);
        QTest::newRow("Run, a recent project") << "run" << std::optional<int>(2);
        QTest::newRow("Edit, the dialog") << "edit" << std::optional<int>(0);
        QTest::newRow("Run, the menu closed") << "run" << std::optional<int>();
    }

    // Edit and Run list the recent projects under the button, after "Open a
    // Project File…"; one whose file is gone is said to be taken off, once.
    void recentProjectsInEditAndRun()
    {
        QFETCH(QString, button);
        QFETCH(std::optional<int>, pick);
        WizardSession session;
        QVERIFY(session.start());
        QTemporaryDir shows;
        ProjectFixture fixture;
        fixture.title = QStringLiteral("Recent Nile");
        // Nile gets a folder of its own, so the folder shown in the menu and opened by the dialog
        // can be told from the one that held Gone.Ovd.
        QVERIFY(QDir(shows.path()).mkdir(QStringLiteral("Nile")));
        const QString nile = fixture.write(shows.filePath(QStringLiteral("Nile")));
        const QString gone = fixture.write(shows.path(), QStringLiteral("Gone.Ovd"));
        // Both projects are added while their files exist and Gone.Ovd is deleted afterwards, as
        // when a user removes a project by hand.
        RecentProjects::add(nile);
        RecentProjects::add(gone);
        QVERIFY(QFile::remove(gone));
        // An empty pick closes the menu without a choice.
        session.prompts.chosen << pick;

        frmStart *start = Forms::start();
        QTest::mouseClick(button == u"edit" ? start->ComEdit : start->ComRun, Qt::LeftButton);

        QVERIFY(!session.prompts.shown.isEmpty());
        const ScriptedPrompts::Shown menu = session.prompts.shown.first();
        QCOMPARE(menu.kind, QStringLiteral("choose"));
        QCOMPARE(menu.title, QStringLiteral("Recent projects"));
        // Four entries: the open command, the line, Nile, and the note about Gone. The note comes
        // last and is disabled, so it can be read but not chosen.
        QCOMPARE(menu.choices.size(), 4);
        QCOMPARE(menu.choices[0].text, QStringLiteral("&Open a Project File…"));
        QVERIFY(menu.choices[1].text.isEmpty()); // a line between
        QCOMPARE(menu.choices[2].text,
            QStringLiteral("&1  Nile.Ovd — ") + QDir::toNativeSeparators(QFileInfo(nile).path()));
        QCOMPARE(menu.choices[2].detail, nile);
        QCOMPARE(menu.choices[3].text, QStringLiteral("Not found, taken off the list: Gone.Ovd"));
        QVERIFY(!menu.choices[3].enabled);
        // Building the menu has already dropped the missing file from the stored list, whatever
        // the user picks afterwards.
        QCOMPARE(RecentProjects::paths(), QStringList {nile});

        // An empty optional equals neither 0 nor 2, so the row with the closed menu takes the else
        // branch here and counts as not taken below.
        if (pick == 0) {
            // The dialog opens in the folder of the last project.
            QCOMPARE(session.prompts.shown.size(), 2);
            QCOMPARE(session.prompts.shown[1].kind, QStringLiteral("open"));
            QCOMPARE(session.prompts.shown[1].request.folder, QFileInfo(nile).path());
            QCOMPARE(session.prompts.shown[1].request.fileName, QString());
        } else {
            QCOMPARE(session.prompts.shown.size(), 1);
        }
        // Only picking the project itself opens or runs something. In the dialog row no file is
        // queued, so nothing may follow from it.
        const bool taken = pick == 2;
        if (button == u"edit") {
            // stepExists() is asked first, so step1() is not called when there is no such form.
            QCOMPARE(Forms::stepExists(1) && Forms::step1()->isVisible(), taken);
            if (taken)
                QCOMPARE(Forms::step1()->Text1->text(), QStringLiteral("Recent Nile"));
        } else {
            QCOMPARE(session.playerStarts.size(), taken ? 1 : 0);
            if (taken)
                QCOMPARE(session.playerStarts.first().last(), nile);
        }
        // Seen again next time: the note is said once.
        session.prompts.shown.clear();
        // The empty answer closes the second menu at once; only its entries matter. There are now
        // 3, the open command, the line and Nile, since the first menu removed the other path.
        session.prompts.chosen << std::nullopt;
        start->show();
        start->ComRun_Click();
        QCOMPARE(session.prompts.shown.first().choices.size(), 3);
    }

    void exitEndsTheProgram()
    {
        WizardSession session;
        QVERIFY(session.start());
        QTest::mouseClick(Forms::start()->ComExit, Qt::LeftButton);
        // The session's hook only counts, so the process and the window live on after the exit and
        // the window can be closed as well.
        QCOMPARE(session.programEnds, 1);
        Forms::start()->close(); // closing the window by other means ends it too
        QCOMPARE(session.programEnds, 2);
    }

    void newProjectOpensStepOne()
    {
        WizardSession session;
        QVERIFY(session.start());
        QTest::mouseClick(Forms::start()->ComCrate, Qt::LeftButton);
        // All four forms are made together, though only the first is shown. The others wait
        // hidden, so code may reach any step while the wizard is open.
        for (int n = 1; n <= 4; ++n)
            QVERIFY(Forms::stepExists(n));
        QVERIFY(Forms::step1()->isVisible());
        QVERIFY(
            Forms::step2()->isHidden() && Forms::step3()->isHidden() && Forms::step4()->isHidden());
        QVERIFY(Forms::start()->isHidden());
        QVERIFY(Forms::step3()->WBView->isOffline());
        // Every step shows the start window's picture.
        QCOMPARE(Forms::step3()->backgroundPicture(), Forms::start()->backgroundPicture());
    }

    void stepsMoveForwardAndBack()
    {
        WizardSession session;
        QVERIFY(session.start());
        Forms::start()->ComCrate_Click();
        // Steps 1 and 2 are swapped by hand, because the Next button of step 1 would check its
        // boxes first and they are empty here. NextStep() and PreviousStep() take the form being
        // left, not the one to show.
        Forms::step2()->show();
        Forms::step1()->hide();
        Module1::NextStep(Forms::step2());
        QVERIFY(Forms::step3()->isVisible() && Forms::step2()->isHidden());
        Module1::NextStep(Forms::step3());
        QVERIFY(Forms::step4()->isVisible() && Forms::step3()->isHidden());
        // The way back goes one step at a time from 4 to 1, each call given the form the last one
        // has shown.
        Module1::PreviousStep(Forms::step4());
        Module1::PreviousStep(Forms::step3());
        Module1::PreviousStep(Forms::step2());
        QVERIFY(Forms::step1()->isVisible());
        QVERIFY(Forms::step2()->isHidden() && Forms::step4()->isHidden());
    }

    void closeWizard_data()
    {
        // Mode 0 asks whether to exit, mode 1 follows a finished build and asks whether to run the
        // project. In mode 1 the wizard closes on either answer and only the player depends on it;
        // in mode 0 the player never starts.
        QTest::addColumn<int>("mode");
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("playerStarted");
        QTest::newRow("exit, no") << 0 << Prompts::Answer::No << false << false;
        QTest::newRow("exit, yes") << 0 << Prompts::Answer::Yes << true << false;
        QTest::newRow("built, run it") << 1 << Prompts::Answer::Yes << true << true;
        QTest::newRow("built, not now") << 1 << Prompts::Answer::No << true << false;
    }

    void closeWizard()
    {
        QFETCH(int, mode);
        QFETCH(Prompts::Answer, answer);
        QFETCH(bool, closed);
        QFETCH(bool, playerStarted);
        WizardSession session;
        QVERIFY(session.start());
        Forms::start()->ComCrate_Click();
        Forms::step1()->Text1->setText(QStringLiteral("Nile"));
        const QString project = QStringLiteral("/home/t/My Shows/Nile.Ovd");
        // The path in step 4's box is what the player is given, so it is filled in even though
        // nothing is built here.
        Forms::step4()->Text1->setText(project);
        session.prompts.answers << answer;
        Module1::CloseWizard(mode);

        // One question for each close, with Yes and No and no icon; the mode decides its text and
        // title.
        QCOMPARE(session.prompts.messages().size(), 1);
        const auto asked = session.prompts.messages().first();
        QCOMPARE(asked.buttons, Prompts::Buttons::YesNo);
        QCOMPARE(asked.icon, Prompts::Icon::None);
        QCOMPARE(asked.text,
            mode == 0 ? QStringLiteral("Do you wish to exit?")
                      : QStringLiteral(
                          "Your project was saved successfully. Do you want to run it now?"));
        QCOMPARE(asked.title, mode == 0 ? QStringLiteral("Exit confirm") : QStringLiteral("Done"));

        // The four steps go or stay together, and the start window is on screen exactly when they
        // are gone.
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(Forms::stepExists(n), !closed);
        QCOMPARE(Forms::start()->isVisible(), closed);
        if (!closed)
            QCOMPARE(Forms::step1()->Text1->text(), QStringLiteral("Nile"));
        QCOMPARE(session.playerStarts.size(), playerStarted ? 1 : 0);
        // The folder name holds a space, and the path still has to arrive whole as the last
        // argument.
        if (playerStarted)
            QCOMPARE(session.playerStarts.first().last(), project);

        // A new wizard begins empty.
        if (closed) {
            // Unloaded forms are deleted later, from the event queue. Flushing it makes the old
            // windows go before new ones are made, so the empty boxes below belong to fresh forms.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Forms::start()->ComCrate_Click();
            QCOMPARE(Forms::step1()->Text1->text(), QString());
            QCOMPARE(Forms::step4()->Text1->text(), QString());
        }
    }

    void closingAWindowIsItsExit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<bool>("wizardEnds");
        // Two rows for each of the four steps: No keeps the wizard, Yes ends it.
        for (const char *step : {"frm1", "frm2", "frm3", "frm4"}) {
            QTest::addRow("%s, no", step) << step << Prompts::Answer::No << false;
            QTest::addRow("%s, yes", step) << step << Prompts::Answer::Yes << true;
        }
        // wizardEnds is false here because no wizard is open; closing this window ends the program
        // instead.
        QTest::newRow("start window") << "frmStart" << Prompts::Answer::Yes << false;
        // The build has the window disabled and ends the wizard itself.
        QTest::newRow("frm4 while it builds") << "frm4 building" << Prompts::Answer::Yes << false;
    }

    void closingAWindowIsItsExit()
    {
        QFETCH(QString, window);
        QFETCH(Prompts::Answer, answer);
        QFETCH(bool, wizardEnds);
        WizardSession session;
        QVERIFY(session.start());
        // A step can be deleted when the wizard ends, and the guarded pointer then turns null.
        // Below it is used again only where the wizard stays.
        QPointer<QWidget> shown = Forms::start();
        if (window != u"frmStart") {
            Forms::start()->ComCrate_Click();
            Forms::step1()->Text1->setText(QStringLiteral("Nile"));
            // The character after "frm" is the step: "frm2" gives 2, and "frm4 building" gives 4.
            shown = Forms::step(window.mid(3, 1).toInt());
            for (int n = 1; n <= 4; ++n)
                Forms::step(n)->setVisible(Forms::step(n) == shown);
            // Only the building row disables its window, which is how the form looks during a
            // build.
            shown->setEnabled(!window.endsWith(u"building"));
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // Queued in each row, also in those that must not ask. There the empty message list shows
        // that the answer was not used.
        session.prompts.answers << answer;
        // As the window manager asks it for Alt+F4 or the title bar's close button.
        QCloseEvent close;
        // The event goes to the QWindow behind the widget, as the platform delivers it, so the
        // whole path down to the form's close handling is covered. The window has to be exposed
        // first, or there would be no handle yet.
        QCoreApplication::sendEvent(shown->windowHandle(), &close);
        // A step is never just hidden: it stays, or the wizard ends.
        QCOMPARE(close.isAccepted(), window == u"frmStart");

        if (window == u"frmStart") {
            QCOMPARE(session.programEnds, 1);
            QVERIFY(session.prompts.messages().isEmpty());
            return;
        }
        // Leaving the wizard leads back to the start window and does not end the program.
        QCOMPARE(session.programEnds, 0);
        const bool building = window.endsWith(u"building");
        QCOMPARE(session.prompts.messages().size(), building ? 0 : 1);
        if (!building)
            QCOMPARE(
                session.prompts.messages().first().text, QStringLiteral("Do you wish to exit?"));
        // Some window is always on screen: the step as it was, or the start window.
        QCOMPARE(Forms::start()->isVisible(), wizardEnds);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(Forms::stepExists(n), !wizardEnds);
        if (!wizardEnds) {
            QVERIFY(shown->isVisible());
            // Refusing the exit, or closing during a build, must not cost the user what was typed.
            QCOMPARE(Forms::step1()->Text1->text(), QStringLiteral("Nile"));
        }
    }

    void eachStepMarksAndRefusesWhatCannotBeStored_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("field"); // the box's accessible name, or "page file"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // "" when the text can be stored
        QTest::addColumn<QString>("focus");
        // The middle part shared by the messages: the name of the field goes before it and the
        // offending character after it.
        const QString cannot = QStringLiteral(" holds a character that cannot be stored: ");
        QTest::newRow("project title") << 1 << "Project title"
                                       << "Nile \u03A9"
                                       << "The project title" + cannot + "\u03A9"
                                       << "Project title";
        // Accents, the euro sign and curly quotes all belong to Windows-1252 and can be stored, so
        // there is neither a mark nor a message.
        QTest::newRow("project title, Windows-1252") << 1 << "Project title"
                                                     << "Caf\u00E9 \u20AC \u201Cquoted\u201D"
                                                     << ""
                                                     << "";
        // A byte-order mark cannot be seen, so the message gives its code point in place of the
        // character itself.
        QTest::newRow("second title, byte-order mark") << 1 << "Second title"
                                                       << "Class\uFEFF5B"
                                                       << "The second title" + cannot + "U+FEFF"
                                                       << "Second title";
        // Both the folder and the file hold a character outside Windows-1252. Only the one in the
        // file name is reported.
        QTest::newRow("welcome page: the file name counts, not the folder")
            << 1 << "Welcome page"
            << "/home/\u03A9/w\u2603.htm"
            << "The file name of the welcome page" + cannot + "\u2603"
            << "Welcome page";
        QTest::newRow("start video") << 2 << "Start Video"
                                     << "/v/\u0394.ogv"
                                     << "The file name of the start video" + cannot + "\u0394"
                                     << "Start Video";
        QTest::newRow("music") << 2 << "Background music"
                               << "/m/\u266B.ogg"
                               << "The file name of the background music" + cannot + "\u266B"
                               << "Background music";
        // 121 letters and the 4 characters of ".jpg" make 125, one more than fits. The folder in
        // front is not counted.
        QTest::newRow("picture, too long")
            << 2 << "Background picture"
            << "/p/" + QString(121, u'p') + ".jpg"
            << "The file name of the background picture is too long to be stored: it has 125 "
               "characters and at most 124 fit"
            << "Background picture";
        QTest::newRow("page title, too long")
            << 3 << "Page title" << QString(125, u't')
            << "The title of page 1 is too long to be stored: it has 125 characters and at most "
               "124 fit"
            << "Page title";
        // The limit itself is allowed: 124 characters pass and 125, the row above, do not.
        QTest::newRow("page title, 124 characters") << 3 << "Page title" << QString(124, u't') << ""
                                                    << "";
        // A page's file name has no box of its own, so the mark sits on the page's row and the
        // focus goes to the list.
        QTest::newRow("page file name") << 3 << "page file"
                                        << "\u03A9.htm"
                                        << "The file name of page 1" + cannot + "\u03A9"
                                        << "Pages";
    }

    void eachStepMarksAndRefusesWhatCannotBeStored()
    {
        QFETCH(int, step);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        WizardSession session;
        QVERIFY(session.start());
        Forms::start()->ComCrate_Click();
        frm1 *step1 = Forms::step1();
        step1->hide();
        // A title, a voice and an agent are set so that Next is not held up by something this case
        // is not about. The row's own text then goes into the field under test.
        step1->Text1->setText(QStringLiteral("Nile"));
        step1->selectVoice(0);
        step1->selectAgent(0);
        QWidget *form = Forms::step(step);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        // The mark: the box, or the page's row, says why at once.
        std::function<QString()> markShown;
        if (field == u"page file") {
            Forms::step3()->appendPage(QStringLiteral("First"), QStringLiteral("/p/") + text, text);
            // The first page added is row 0, which the message calls page 1.
            QListWidgetItem *row = Forms::step3()->List1->item(0);
            markShown = [row] { return row->toolTip(); };
        } else {
            // The box is found by the name a screen reader gets, so renaming it for users breaks
            // the row. Read-only boxes are passed over.
            QLineEdit *box = nullptr;
            for (QLineEdit *candidate : form->findChildren<QLineEdit *>()) {
                if (candidate->accessibleName() == field && !candidate->isReadOnly())
                    box = candidate;
            }
            QVERIFY(box);
            // The title box edits the selected page, so a page has to exist and be selected before
            // any text goes in.
            if (step == 3) {
                Forms::step3()->appendPage(QStringLiteral("First"), QStringLiteral("/p/one.htm"),
                    QStringLiteral("one.htm"));
                Forms::step3()->selectRow(0);
            }
            box->setText(text);
            // The box keeps the text as it was entered, over-long or not. It is marked as wrong
            // but never cut or changed.
            QCOMPARE(box->text(), text);
            markShown = [box] { return box->toolTip(); };
        }
        // The mark carries the same words as the message after Next, and none when the text can be
        // stored.
        QCOMPARE(markShown(), message);

        // Next of the step names the field and takes the user to it.
        session.prompts.shown.clear();
        PictureButton *next = step == 1 ? Forms::step1()->ComNext
            : step == 2                 ? Forms::step2()->ComNext
                                        : Forms::step3()->ComNext;
        QTest::mouseClick(next, Qt::LeftButton);
        const auto shown = session.prompts.messages();
        // Text that can be stored goes through without a word, and the next step opens.
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QVERIFY(Forms::step(step + 1)->isVisible());
            return;
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, message);
        QCOMPARE(shown.first().icon, Prompts::Icon::Critical);
        QVERIFY(form->isVisible());
        QVERIFY(Forms::step(step + 1)->isHidden());
        // focusWidget() names the child that has or would get the form's focus, so this does not
        // depend on the window being active. It can be null, hence the check before its name is
        // read.
        QVERIFY(form->focusWidget());
        QCOMPARE(form->focusWidget()->accessibleName(), focus);
    }

    void aboutText()
    {
        const QStringList lines = frmStart::aboutText().split(QStringLiteral("\r\n"));
        // The text ends in a line break, so split() yields an empty last entry and the count of 9
        // includes it.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.at(0), QStringLiteral("Orvanta V 1.2"));
        QCOMPARE(lines.at(1),
            QStringLiteral("Make your Presentations, Data Shows and Science Projects"));
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.last(), QString());

        WizardSession session;
        QVERIFY(session.start());
        frmStart *start = Forms::start();
        // Lower right, 300 twips in from both edges; the bar 120 twips shorter than the text.
        QCOMPARE(start->LAbout->geometry().right() + 1, start->width() - Twips::toPixels(300));
        // QRect::bottom() and right() name the last pixel inside, one short of the edge: with top
        // 0 and height 10, bottom is 9. The + 1 makes up for it.
        QCOMPARE(start->LAbout->geometry().bottom() + 1, start->height() - Twips::toPixels(300));
        QCOMPARE(start->Shape1->width(), start->LAbout->width() - Twips::toPixels(120));
    }

    // A screen reader hears what the About text says, not only its name.
    void aboutTextIsReadOut()
    {
        WizardSession session;
        QVERIFY(session.start());
        QAccessibleInterface *about = QAccessible::queryAccessibleInterface(Forms::start()->LAbout);
        QVERIFY(about);
        QCOMPARE(about->text(QAccessible::Name), QStringLiteral("About Orvanta"));
        const QString description = about->text(QAccessible::Description);
        QVERIFY(description.contains(QStringLiteral("Orvanta V 1.2")));
        QVERIFY(description.contains(
            QStringLiteral("Make your Presentations, Data Shows and Science Projects")));
        // aboutText() separates its lines with carriage return and line feed, and the returns must
        // be gone from what is read aloud.
        QVERIFY(!description.contains(u'\r'));
        // The text has to take the focus, or a keyboard user would never come to hear it.
        QVERIFY(about->state().focusable);
    }

    // The keyboard sees where it is: the About text gets a ring and the bar
    // leaves the button Enter no longer presses.
    void focusOnTheAboutTextShows()
    {
        WizardSession session;
        QVERIFY(session.start());
        frmStart *start = Forms::start();
        start->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(start));
        // The Exit button is the stop just before the About text in the tab order, so one Tab
        // leads there and one Backtab leads back.
        start->ComExit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(start->Shape1->isVisible());
        QCOMPARE(start->Shape1->y(), start->ComExit->y() + Twips::toPixels(180));
        // Looked up before the focus moves, so that it can be seen hidden first and shown later.
        FocusRing *ring = FocusRing::around(start->LAbout);
        QVERIFY(ring->isHidden());

        QTest::keyClick(start->ComExit, Qt::Key_Tab);
        QTRY_VERIFY(start->LAbout->hasFocus());
        QVERIFY(start->Shape1->isHidden());
        QVERIFY(ring->isVisible());
        // The ring encloses the text, so it is not drawn across it.
        QVERIFY(ring->geometry().contains(start->LAbout->geometry()));

        QTest::keyClick(start->LAbout, Qt::Key_Backtab);
        QTRY_VERIFY(start->ComExit->hasFocus());
        QVERIFY(ring->isHidden());
        QVERIFY(start->Shape1->isVisible());
    }

    void focusRings_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("control");
        // These rows name a control by a word of their own, which focusRings() turns into the
        // widget.
        QTest::newRow("speed scroll bar") << 1 << "speed";
        QTest::newRow("position slider") << 2 << "position";
        QTest::newRow("volume slider") << 2 << "volume";
        QTest::newRow("empty page list") << 3 << "pages";
        QTest::newRow("page preview") << 3 << "preview";
    }

    // Controls whose own look shows no focus carry a ring while they, or a
    // part of them, have it.
    void focusRings()
    {
        QFETCH(int, step);
        QFETCH(QString, control);
        WizardSession session;
        QVERIFY(session.start());
        Forms::step1();
        QWidget *form = Forms::step(step);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The bar of step 2 holds more than one slider without a name to go by. The first found is
        // taken as the position and the last as the volume, so the order in which the bar creates
        // them matters here.
        QWidget *target = control == u"speed" ? static_cast<QWidget *>(Forms::step1()->HSpeed)
            : control == u"position"          ? Forms::step2()->MP->bar()->findChild<QSlider *>()
            : control == u"volume" ? Forms::step2()->MP->bar()->findChildren<QSlider *>().last()
            : control == u"pages"  ? static_cast<QWidget *>(Forms::step3()->List1)
                                   : Forms::step3()->WBView;
        QVERIFY(target);
        // A disabled widget takes no focus, and its ring would then never show.
        target->setEnabled(true); // the position slider, as once a file plays
        FocusRing *ring = FocusRing::around(target);
        QVERIFY(ring->isHidden());
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ring->isVisible());
        QVERIFY(ring->geometry().contains(target->geometry()));
        // Sharing a parent means that both geometries are in the same coordinates, which the check
        // before this relies on.
        QCOMPARE(ring->parentWidget(), target->parentWidget());
        // Any button of the form will do; the focus only has to leave the control for its ring to
        // go.
        form->findChild<PictureButton *>()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ring->isHidden());
    }

    void buttonsAreNamedByTheirToolTips()
    {
        WizardSession session;
        QVERIFY(session.start());
        frmStart *start = Forms::start();
        const QList<QPair<PictureButton *, QString>> expected {
            {start->ComCrate, QStringLiteral("Four Steps to create new Project")},
            {start->ComEdit, QStringLiteral("Open and Edit Project file")},
            {start->ComRun, QStringLiteral("Run Saved Project")},
            {start->ComHelp, QStringLiteral("Run the HELP Project")},
            {start->ComExit, QStringLiteral("Exit Orvanta")}};
        for (const auto &[button, name] : expected) {
            // The tool tip doubles as the name a screen reader speaks, so changing one without the
            // other fails here. All five buttons also share a left edge 300 twips in.
            QCOMPARE(button->toolTip(), name);
            QCOMPARE(button->accessibleName(), name);
            QCOMPARE(button->geometry().left(), Twips::toPixels(300));
        }
    }

    void keyboardOpensTheWizard()
    {
        WizardSession session;
        QVERIFY(session.start());
        frmStart *start = Forms::start();
        start->activateWindow();
        start->ComCrate->setFocus();
        // Return has to press the focused button, as a click does in newProjectOpensStepOne().
        QTest::keyClick(start->ComCrate, Qt::Key_Return);
        // Polled, so the case also passes if the wizard opens a little after the key has been
        // handled.
        QTRY_VERIFY(Forms::stepExists(1) && Forms::step1()->isVisible());
    }
};

ORVANTA_TEST_MAIN(tst_AuthoringStart)
#include "tst_authoringstart.moc"

// Wizard step 1: titles, welcome page and the talking agent tried out on the spot.
#include "AgentWindow.h"
#include "AppFolder.h"
#include "FrmAgent.h"
#include "PictureButton.h"
#include "ProjectDocument.h"
#include "SpeechControl.h"
#include "TestMain.h"
#include "Twips.h"
#include "WizardSession.h"
#include "authoring/CommonDialog.h"
#include "authoring/Forms.h"
#include "authoring/Module1.h"
#include "authoring/VoiceList.h"
#include "authoring/frm1.h"
#include "authoring/frm2.h"
#include "authoring/frmStart.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// Opens the real step 1 for each test and drives it with QTest events or with the form's own
// selectVoice and selectAgent. Results are read back from three places: the form's widgets, the
// shared speech control behind Voice(), and the dialogs and sounds recorded by the session. Rows
// count from 0 while voice numbers count from 1, so row 2 is voice 3 throughout.
class tst_Frm1 : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Null until openStep1 fills it, and null again after cleanup; a test must open the step
    // before it reads prompts or sounds.
    std::unique_ptr<WizardSession> m_session;

    // Returns null when the session does not start or the window is not exposed in time, so
    // callers check the pointer before using it. A test with an application folder of its own sets
    // the folder before calling this.
    frm1 *openStep1()
    {
        // The new session is built before the assignment destroys the old one. It is cleanup,
        // which empties the member after each test, that keeps two sessions from existing at once.
        m_session = std::make_unique<WizardSession>();
        if (!m_session->start())
            return nullptr;
        Forms::start()->ComCrate_Click();
        frm1 *step = Forms::step1();
        return QTest::qWaitForWindowExposed(step) ? step : nullptr;
    }

    // Matches the whole text in its own letter case and gives -1 when no row has it. Callers pass
    // the result straight to selectAgent, so the file looked for has to be in the test application
    // folder.
    static int rowOf(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? -1 : list->row(found.first());
    }

    // exists() comes first so that get() is not reached without an agent window. The parent is
    // compared as well, because an agent visible in some other window must not pass; isVisible()
    // is also false while the host itself is hidden.
    static bool agentShownIn(QWidget *host)
    {
        return AgentWindow::exists() && AgentWindow::get()->parentWidget() == host
            && AgentWindow::get()->isVisible();
    }

private slots:
    void initTestCase() { AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR)); }

    // Runs after each test and each data row, also when a check has failed. The session goes
    // first, while the folder it ran with is still set; then the shared test folder is put back,
    // because two tests point the application at their own.
    void cleanup()
    {
        m_session.reset();
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
    }

    // The message is the first thing missing in the order title, voice, agent; an empty message
    // means Next goes on. The second row has voice and agent but no title and still gets the title
    // message. In the third the agent is chosen, so the voice alone is missing.
    void nextChecksInOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("agent");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << "" << false << false << "Please set the project title";
        QTest::newRow("no title, the rest") << "" << true << true << "Please set the project title";
        QTest::newRow("title only") << "Nile" << false << true << "Please set the Agent Voice";
        QTest::newRow("no agent") << "Nile" << true << false << "Please set the Agent Name";
        QTest::newRow("all three") << "Nile" << true << true << "";
    }

    void nextChecksInOrder()
    {
        QFETCH(QString, title);
        QFETCH(bool, voice);
        QFETCH(bool, agent);
        QFETCH(QString, message);
        frm1 *step = openStep1();
        QVERIFY(step);
        step->Text1->setText(title);
        // The step opens with the speech control's own voice selected, so a row without a voice
        // has to clear the selection. Agents need no such branch: none is chosen until selectAgent
        // is called.
        if (voice)
            step->selectVoice(0);
        else
            step->List1->clearSelection();
        if (agent)
            step->selectAgent(rowOf(step->File1, QStringLiteral("Orvi.Agent")));
        m_session->prompts.shown.clear();
        QTest::mouseClick(step->ComNext, Qt::LeftButton);

        const auto shown = m_session->prompts.messages();
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QVERIFY(Forms::step2()->isVisible());
            QVERIFY(step->isHidden());
            // The agent is shown only while step 1 is on screen.
            QVERIFY(!AgentWindow::exists() || !AgentWindow::get()->isVisible());
            return;
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, message);
        QCOMPARE(shown.first().title, QStringLiteral("Missing Information"));
        QCOMPARE(shown.first().icon, Prompts::Icon::None);
        QCOMPARE(shown.first().buttons, Prompts::Buttons::Ok);
        QVERIFY(step->isVisible());
        // The expected widget follows from the message's last word: "title" means Text1, "Voice"
        // means List1, and what remains, "Please set the Agent Name", means File1. The casts give
        // both conditional expressions one common pointer type.
        QWidget *focused = message.endsWith(u"title") ? static_cast<QWidget *>(step->Text1)
            : message.endsWith(u"Voice")              ? static_cast<QWidget *>(step->List1)
                                                      : static_cast<QWidget *>(step->File1);
        QTRY_COMPARE(step->focusWidget(), focused);
    }

    void voicesAndSpeed()
    {
        frm1 *step = openStep1();
        QVERIFY(step);
        QCOMPARE(step->List1->count(), Voice().voiceCount());
        QVERIFY(step->List1->count() > 0);
        // Each row names its voice; the number stays the voice's number.
        for (int row = 0; row < step->List1->count(); ++row) {
            QCOMPARE(step->List1->item(row)->text(),
                QStringLiteral("%1 — %2").arg(row + 1).arg(Voice().voiceName(row + 1)));
            QCOMPARE(step->List1->voiceNumber(row), row + 1);
        }
        // The speech control's own voice and speed are shown at first.
        QCOMPARE(step->selectedVoice(), Voice().voice() - 1);
        QCOMPARE(step->HSpeed->value(), Voice().speed());
        QCOMPARE(step->Text4->text(), QString::number(Voice().speed()));
        QCOMPARE(step->HSpeed->minimum(), 0);
        QCOMPARE(step->HSpeed->maximum(), 200);
        QCOMPARE(step->HSpeed->singleStep(), 10);
        QCOMPARE(step->HSpeed->pageStep(), 100);

        step->selectVoice(1);
        ProjectDocument project;
        step->fill(project);
        QCOMPARE(project.voice, QStringLiteral("2"));
        step->HSpeed->setValue(120);
        QCOMPARE(step->Text4->text(), QStringLiteral("120"));
        QCOMPARE(Voice().speed(), 120);
        // No agent on screen: nothing is said.
        QVERIFY(!Voice().isSpeaking());
    }

    // For "eee", the wanted "e" and 3 mean the third voice below row 0 whose name starts with e.
    // "#41" means voice number 41, which is row 40. An empty wanted text with 0 means that nothing
    // matches.
    void typingFindsAVoice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wanted"); // the start of the voice's name, or "#n"
        QTest::addColumn<int>("nth"); // the how-many-th voice whose name starts so
        QTest::newRow("a language's first letters") << "fre"
                                                    << "fre" << 1;
        QTest::newRow("more letters narrow it") << "french (f"
                                                << "french (f" << 1;
        QTest::newRow("in capitals") << "GERM"
                                     << "germ" << 1;
        QTest::newRow("the same letter steps on") << "eee"
                                                  << "e" << 3;
        QTest::newRow("a number") << "41"
                                  << "#41" << 1;
        QTest::newRow("nothing starts so") << "xyz"
                                           << "" << 0;
    }

    // Type-to-select goes by the voices' names, though each row starts with its number.
    void typingFindsAVoice()
    {
        QFETCH(QString, typed);
        QFETCH(QString, wanted);
        QFETCH(int, nth);
        frm1 *step = openStep1();
        QVERIFY(step);
        QVERIFY(step->List1->count() >= 41);
        step->selectVoice(0);
        int expected = 0; // row 0 stays when nothing matches
        if (wanted.startsWith(u'#')) {
            expected = wanted.mid(1).toInt() - 1;
        } else if (nth > 0) {
            int seen = 0;
            // Works out the wanted row from the voices' names, starting below row 0 because that
            // row is already selected and the search is to move on from it. If fewer than nth
            // names match, the comparison after the loop fails, which points at the voices on
            // offer rather than at the list's search.
            for (int row = 1; row < step->List1->count() && seen < nth; ++row) {
                if (Voice().voiceName(row + 1).startsWith(wanted, Qt::CaseInsensitive)) {
                    expected = row;
                    ++seen;
                }
            }
            QCOMPARE(seen, nth);
        }
        step->List1->setFocus();
        QTest::keyClicks(step->List1, typed);
        QCOMPARE(step->selectedVoice(), expected);
        ProjectDocument project;
        step->fill(project);
        QCOMPARE(project.voice, QString::number(expected + 1));
    }

    void agentSpeaksInsideTheStep()
    {
        frm1 *step = openStep1();
        QVERIFY(step);
        step->selectVoice(2); // chosen before any agent: takes effect on loading
        step->HSpeed->setValue(140);
        QVERIFY(!Voice().isSpeaking());
        step->selectAgent(rowOf(step->File1, QStringLiteral("Orvi.Agent")));
        QVERIFY(agentShownIn(step));
        // The place is given in twips. At 15 twips to the pixel, the scale step 2's test shows
        // with 45 twips for 3 pixels, 1680 is 112 pixels down; the negative x puts the agent
        // slightly left of the step's edge.
        QCOMPARE(AgentWindow::get()->pos(), QPoint(Twips::toPixels(-80), Twips::toPixels(1680)));
        QCOMPARE(Voice().voice(), 3);
        QCOMPARE(Voice().speed(), 140);
        QVERIFY(Voice().isSpeaking());

        // The test button and another voice speak again; a speed change does not.
        Voice().reset();
        QTest::mouseClick(step->Command2, Qt::LeftButton);
        QVERIFY(Voice().isSpeaking());
        Voice().reset();
        step->HSpeed->setValue(150);
        QVERIFY(!Voice().isSpeaking());
        step->selectVoice(0);
        QCOMPARE(Voice().voice(), 1);
        QVERIFY(Voice().isSpeaking());
    }

    void anotherAgentReplacesTheFirst()
    {
        // Two agents in an application folder of the test's own, one named in capitals.
        const QString app = m_dir.filePath(QStringLiteral("two"));
        QDir().mkpath(app);
        const QString orvi = QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvi.Agent");
        QVERIFY(QFile::copy(orvi, app + QStringLiteral("/Orvi.Agent")));
        QVERIFY(QFile::copy(orvi, app + QStringLiteral("/Twin.AGENT")));
        AppFolder::setPathForTesting(app);
        frm1 *step = openStep1();
        QVERIFY(step);
        // Two rows appear only if the ending is recognised in capitals as well.
        QCOMPARE(step->File1->count(), 2);

        step->selectAgent(0);
        // A QPointer turns null when its object is deleted, so it can witness the first window's
        // end, where a plain pointer would dangle. The check polls because the deletion may wait
        // for the event loop.
        QPointer<FrmAgent> first = AgentWindow::get();
        QVERIFY(agentShownIn(step));
        step->selectAgent(1);
        QTRY_VERIFY(first.isNull()); // destroyed, a new one loaded
        QVERIFY(agentShownIn(step));
        QVERIFY(Voice().isSpeaking());

        // A new file appears on Refresh; the selection stays.
        QVERIFY(QFile::copy(orvi, app + QStringLiteral("/Another.Agent")));
        QTest::mouseClick(step->ComRefresh, Qt::LeftButton);
        QCOMPARE(step->File1->count(), 3);
        // Compared by file name and not by row, since the added file may be listed above the
        // chosen one and move it down.
        QCOMPARE(step->selectedAgent(), QStringLiteral("Twin.AGENT"));
    }

    void damagedAgentIsReported()
    {
        const QString app = m_dir.filePath(QStringLiteral("damaged"));
        QDir().mkpath(app);
        QFile bad(app + QStringLiteral("/Broken.Agent"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(300, 'x'));
        bad.close();
        AppFolder::setPathForTesting(app);
        frm1 *step = openStep1();
        QVERIFY(step);
        step->selectAgent(0);
        const auto shown = m_session->prompts.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(QStringLiteral("Broken.Agent")),
            qPrintable(shown.first().text));
        QVERIFY(!AgentWindow::get()->isVisible());
        QVERIFY(step->isVisible());
    }

    // An empty optional stands for a cancelled dialog, which keeps the earlier path. The chosen
    // path belongs to no file the test creates, so the step has to take the dialog's answer
    // without looking for the file.
    void browseForTheWelcomePage_data()
    {
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<QString>("kept");
        QTest::newRow("chosen") << std::optional<QString>("/pages/Welcome Page.htm")
                                << "/pages/Welcome Page.htm";
        QTest::newRow("cancelled") << std::optional<QString>() << "/earlier.htm";
    }

    void browseForTheWelcomePage()
    {
        QFETCH(std::optional<QString>, chosen);
        QFETCH(QString, kept);
        frm1 *step = openStep1();
        QVERIFY(step);
        step->Text3->setText(QStringLiteral("/earlier.htm"));
        step->selectAgent(rowOf(step->File1, QStringLiteral("Orvi.Agent")));
        QVERIFY(agentShownIn(step));
        // Stands for a name that another dialog left in the shared object. The request must go out
        // with an empty file name, so the step may not offer this one when it opens its own
        // dialog.
        Module1::SharedDialog().FileName = QStringLiteral("/left/over.Ovd");
        m_session->sounds.played.clear();
        m_session->prompts.files << chosen;
        QTest::mouseClick(step->ComBrowse, Qt::LeftButton);

        // The click sound plays to its end before the dialog opens.
        QCOMPARE(m_session->sounds.played.value(0), qMakePair(QStringLiteral("Mmove.wav"), true));
        QCOMPARE(m_session->prompts.shown.size(), 1);
        const FileDialogRequest asked = m_session->prompts.shown.first().request;
        QCOMPARE(asked.filter,
            QStringLiteral("(*.HTML;*.HTM;*.TXT;*.GIF;*.JPG)|*.HTML;*.HTM;*.TXT;*.GIF;*.JPG"));
        QCOMPARE(asked.fileName, QString());
        QCOMPARE(step->Text3->text(), kept);
        // The agent stays in its frame, and Test speaks with it there.
        QVERIFY(agentShownIn(step));
        Voice().reset();
        QTest::mouseClick(step->Command2, Qt::LeftButton);
        QVERIFY(Voice().isSpeaking());
    }

    // An arrow moves by 10 and a page key by 100. The page rows start at 50 and 150 so that a full
    // step stays inside 0 to 200; from 150 upwards it would be cut off at 200 and the step size
    // would not show.
    void speedBarKeysGoTheRightWay_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("Right raises") << int(Qt::Key_Right) << 100 << 110;
        QTest::newRow("Left lowers") << int(Qt::Key_Left) << 100 << 90;
        QTest::newRow("Page Up raises a large step") << int(Qt::Key_PageUp) << 50 << 150;
        QTest::newRow("Page Down lowers a large step") << int(Qt::Key_PageDown) << 150 << 50;
        QTest::newRow("Home is the slowest") << int(Qt::Key_Home) << 100 << 0;
        QTest::newRow("End is the fastest") << int(Qt::Key_End) << 100 << 200;
    }

    void speedBarKeysGoTheRightWay()
    {
        QFETCH(int, key);
        QFETCH(int, from);
        QFETCH(int, to);
        frm1 *step = openStep1();
        QVERIFY(step);
        step->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(step));
        step->HSpeed->setValue(from);
        step->HSpeed->setFocus();
        QTest::keyClick(step->HSpeed, Qt::Key(key));
        QCOMPARE(step->HSpeed->value(), to);
        QCOMPARE(step->Text4->text(), QString::number(to));
    }

    // Each key is judged by the text it would produce, which must stay a number from 0 to 200.
    // "999x" gets as far as 99, because 999 is too large and x is no digit; "250" stops at 25; in
    // "-5" the sign is dropped and the 5 stays. A refused key leaves the old text, so "abc" still
    // shows 100.
    void speedBoxTakesOnlyWhatTheBarCan_data()
    {
        QTest::addColumn<QString>("typed"); // "" erases the box
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("speed");
        QTest::newRow("a speed") << "150"
                                 << "150" << 150;
        QTest::newRow("the fastest") << "200"
                                     << "200" << 200;
        QTest::newRow("too fast, and a letter") << "999x"
                                                << "99" << 99;
        QTest::newRow("above the range") << "250"
                                         << "25" << 25;
        QTest::newRow("no sign") << "-5"
                                 << "5" << 5;
        QTest::newRow("letters only") << "abc"
                                      << "100" << 100;
        QTest::newRow("emptied, then left") << ""
                                            << "100" << 100;
    }

    void speedBoxTakesOnlyWhatTheBarCan()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, speed);
        frm1 *step = openStep1();
        QVERIFY(step);
        step->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(step));
        step->HSpeed->setValue(100);
        step->Text4->setFocus();
        QTRY_VERIFY(step->Text4->hasFocus());
        // With the whole text selected the first accepted key replaces the 100; typed after it, a
        // digit would give a number above the range and be refused.
        step->Text4->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(step->Text4, Qt::Key_Backspace);
        else
            QTest::keyClicks(step->Text4, typed);
        // The bar follows the box; leaving the box shows the bar's value.
        step->Text5->setFocus();
        QTRY_VERIFY(step->Text5->hasFocus());
        QCOMPARE(step->Text4->text(), shown);
        QCOMPARE(step->HSpeed->value(), speed);
    }

    void exitAsksFirst()
    {
        frm1 *step = openStep1();
        QVERIFY(step);
        step->Text1->setText(QStringLiteral("Nile"));
        m_session->prompts.answers << Prompts::Answer::No;
        QTest::mouseClick(step->ComExit, Qt::LeftButton);
        QVERIFY(step->isVisible());
        QCOMPARE(step->Text1->text(), QStringLiteral("Nile"));
        m_session->prompts.answers << Prompts::Answer::Yes;
        QTest::mouseClick(step->ComExit, Qt::LeftButton);
        // From here on the step is gone and its pointer must not be used, so the checks ask Forms.
        QVERIFY(!Forms::stepExists(1));
        QVERIFY(Forms::start()->isVisible());
    }

    // Uses the same step pointer before and after step 2, which holds because Next hides the step
    // instead of deleting it. The speed is read from the box, so the text must have followed the
    // bar to 110 and stayed there.
    void valuesSurviveGoingBack()
    {
        frm1 *step = openStep1();
        QVERIFY(step);
        step->Text1->setText(QStringLiteral("Nile"));
        step->Text2->setText(QStringLiteral("Class 5B"));
        step->Text3->setText(QStringLiteral("/pages/w.htm"));
        step->selectVoice(1);
        step->selectAgent(rowOf(step->File1, QStringLiteral("Orvi.Agent")));
        step->HSpeed->setValue(110);
        QTest::mouseClick(step->ComNext, Qt::LeftButton);
        QVERIFY(Forms::step2()->isVisible());
        Module1::PreviousStep(Forms::step2());
        QVERIFY(step->isVisible());
        QCOMPARE(step->Text1->text(), QStringLiteral("Nile"));
        QCOMPARE(step->Text2->text(), QStringLiteral("Class 5B"));
        QCOMPARE(step->Text3->text(), QStringLiteral("/pages/w.htm"));
        QCOMPARE(step->selectedVoice(), 1);
        QCOMPARE(step->selectedAgent(), QStringLiteral("Orvi.Agent"));
        QCOMPARE(step->Text4->text(), QStringLiteral("110"));
        // Back in step 1 the agent is not shown until chosen again.
        QVERIFY(!AgentWindow::exists() || !AgentWindow::get()->isVisible());
    }

    // Typed with two spaces on either side, the title ends as "The Nile ": leading spaces are
    // dropped, a single trailing one stays so that another word can follow.
    void titlesAreTidiedAndBounded()
    {
        frm1 *step = openStep1();
        QVERIFY(step);
        step->Text1->setFocus();
        QTest::keyClicks(step->Text1, QStringLiteral("  The Nile  "));
        QCOMPARE(step->Text1->text(), QStringLiteral("The Nile "));
        QCOMPARE(step->Text1->maxLength(), 120);
        QCOMPARE(step->Text2->maxLength(), 120);
        // Only the project title is tidied.
        step->Text2->setText(QStringLiteral(" second"));
        QCOMPARE(step->Text2->text(), QStringLiteral(" second"));
    }

    void screenReadersFindEveryControl()
    {
        frm1 *step = openStep1();
        QVERIFY(step);
        QCOMPARE(
            step->windowTitle(), QStringLiteral("Step 1: Project title and Agent Information"));
        QCOMPARE(step->Text1->accessibleName(), QStringLiteral("Project title"));
        QCOMPARE(step->Text2->accessibleName(), QStringLiteral("Second title"));
        QCOMPARE(step->Text3->accessibleName(), QStringLiteral("Welcome page"));
        QCOMPARE(step->File1->accessibleName(), QStringLiteral("Agent Name"));
        QCOMPARE(step->List1->accessibleName(), QStringLiteral("Agent Voice"));
        QCOMPARE(step->HSpeed->accessibleName(), QStringLiteral("Speech Speed"));
        for (PictureButton *b : {step->ComBrowse, step->ComExit, step->ComNext})
            QCOMPARE(b->accessibleName(), b->toolTip());
        QCOMPARE(step->ComNext->toolTip(), QStringLiteral("Next"));
        QCOMPARE(step->Text5->text(), QStringLiteral("Welcome, this is the agent voice test"));
    }

    void keyboardAlone()
    {
        frm1 *step = openStep1();
        QVERIFY(step);
        step->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(step));
        step->Text1->setFocus();
        QTest::keyClicks(step->Text1, QStringLiteral("Nile"));
        // Down the step with Tab: the agent list, then the voices.
        QWidget *w = step->Text1;
        // The limit of ten makes a broken Tab chain fail at the comparison below instead of
        // looping for ever.
        for (int i = 0; i < 10 && w != step->File1; ++i) {
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        QCOMPARE(w, step->File1);
        QVERIFY(step->selectedAgent().isEmpty()); // the focus alone chooses nothing
        QTest::keyClick(step->File1, Qt::Key_Space);
        QTRY_VERIFY(agentShownIn(step));
        QTest::keyClick(step->File1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), step->List1);
        // A voice is already selected when the step opens, so the title and the agent are enough
        // for Next to go on.
        step->ComNext->setFocus();
        QTest::keyClick(step->ComNext, Qt::Key_Return);
        QTRY_VERIFY(Forms::step2()->isVisible());
    }
};

ORVANTA_TEST_MAIN(tst_Frm1)
#include "tst_frm1.moc"

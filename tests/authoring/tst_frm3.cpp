/*
 * Tests the page-list step of the authoring wizard through the events a user would cause: button
 * presses, row clicks, typing, Tab keys and dropped files. Each test calls showStep(), which
 * starts a fresh WizardSession and returns the visible form. File picks and message answers are
 * queued in the session's prompts before the click that needs them, because the dialog takes its
 * answer while the click is handled. The outcome is then read from the form's lists, the recorded
 * prompts and the recorded sounds. Most checks go through verifyPages(), wrapped by VERIFY_PAGES
 * so that a failure stops the test. Page files live in one temporary folder shared by the whole
 * suite, while the session is dropped after each test.
 */
#include "AppFolder.h"
#include "FixtureFile.h"
#include "MediaPipeline.h"
#include "NarrationTimeline.h"
#include "PageView.h"
#include "PictureButton.h"
#include "TestMain.h"
#include "ToneFile.h"
#include "WizardSession.h"
#include "authoring/CommonDialog.h"
#include "authoring/Forms.h"
#include "authoring/Module1.h"
#include "authoring/frm2.h"
#include "authoring/frm3.h"
#include "authoring/frm4.h"
#include "authoring/frmStart.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

// A failed check inside the helper ends the test, not just the helper.
#define VERIFY_PAGES(...)                                                                          \
    do {                                                                                           \
        verifyPages(__VA_ARGS__);                                                                  \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Drives the real step 3 of a started tool with QTest events and scripted dialogs.
class tst_frm3 : public QObject
{
    Q_OBJECT

private:
    // Stands in for the program's folder during the run. It holds the click sound and is deleted
    // with the test object, after cleanupTestCase() has withdrawn the path.
    QTemporaryDir m_app;
    // Shared by all tests, so a page written for one test is still there for the next. Subfolders
    // such as a/ and b/ let two pages have the same file name on different paths.
    QTemporaryDir m_files;
    // Null between tests. showStep() fills it, and prompts() and clicksHeard() dereference it
    // without a check, so neither may be called before showStep().
    std::unique_ptr<WizardSession> m_session;

    // A page file under the suite's folder, written on first use.
    QString file(const QString &relative) const
    {
        // The relative path may name a subfolder that does not exist yet, so its parent is made
        // first. The content is always a small HTML paragraph naming the file, even for a .png or
        // .txt, because these tests compare paths and not rendered pictures.
        const QString path = m_files.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        if (!QFileInfo::exists(path))
            writeFixtureFile(path, "<p>" + relative.toUtf8() + "</p>");
        return path;
    }

    // For "a/One.htm" the last slash is at 1, so the result starts at 2: "One.htm". Without a
    // slash lastIndexOf() gives -1 and the whole string is returned.
    static QString nameOf(const QString &path) { return path.mid(path.lastIndexOf(u'/') + 1); }

    // Needed for List1, which is a QListWidget. List2 and List3 offer items() themselves.
    static QStringList texts(const QListWidget *list)
    {
        QStringList result;
        for (int row = 0; row < list->count(); ++row)
            result << list->item(row)->text();
        return result;
    }

    // Returns null when the session does not start or the window is never exposed, so callers
    // check the pointer before using it. Failing to become the active window is not treated as an
    // error here.
    frm3 *showStep()
    {
        // The new session is built before the assignment would destroy an old one. cleanup() has
        // emptied the pointer by now, so two sessions do not exist at once.
        m_session = std::make_unique<WizardSession>();
        if (!m_session->start())
            return nullptr;
        // The start window takes the keyboard once it is on screen; that must be
        // over before the step asks for it.
        (void)QTest::qWaitForWindowActive(Forms::start());
        frm3 *form = Forms::step3();
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            return nullptr;
        // Asked for once on screen: without a window manager an earlier request is lost.
        // Only the keyboard cases need it; they check the focus themselves.
        form->activateWindow();
        (void)QTest::qWaitForWindowActive(form);
        return form;
    }

    // Queue answers here before the click that opens the dialog; afterwards the same object holds
    // what was shown, in order.
    ScriptedPrompts &prompts() { return m_session->prompts; }

    // QTest clicks the middle of the widget when no position is given.
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The row must exist, since item() gives null for a row out of range. visualItemRect() answers
    // in viewport coordinates, so the click goes to the viewport and not to the list itself.
    static void clickRow(QListWidget *list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Goes through the whole path of a user adding one page: the file is made on disk, queued as
    // the dialog's answer, and the Browse button is clicked. The queue comes first because the
    // click asks for the file at once.
    void browse(frm3 *form, const QString &relative)
    {
        prompts().files.enqueue(file(relative));
        click(form->ComBrowse);
    }

    // True when the next key typed would replace the whole title. With an empty title both texts
    // are empty, so focus alone makes it true.
    static bool titleReadyToReplace(const frm3 *form)
    {
        return form->Text1->hasFocus() && form->Text1->selectedText() == form->Text1->text();
    }

    // A drop of local files on the page list, as a file manager makes it.
    static bool drop(QListWidget *list, const QStringList &paths, Qt::DropActions actions,
        Qt::DropAction *taken = nullptr)
    {
        // The three events below only point to this object and do not own it, so it has to outlive
        // them all.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at = list->viewport()->rect().center();
        // Enter, move and drop are sent in the order Qt expects, and to the viewport, which is
        // where a scroll area receives them. If enter or move is not accepted no drop follows, and
        // taken keeps the value the caller gave it.
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &dropped);
        // The action the list settled on, which can be narrower than the actions offered.
        if (taken)
            *taken = dropped.dropAction();
        return dropped.isAccepted();
    }

    // What every state of the step must show: three lists of equal rows, the
    // other two following List1's selection, and the selected page in the
    // title box, the tool tip and the preview.
    void verifyPages(
        frm3 *form, const QStringList &titles, const QStringList &relatives, int selected)
    {
        // List2 is expected to hold full paths and List3 bare file names, both derived here from
        // the same relative paths. "a/One.htm" becomes the path under m_files in one and "One.htm"
        // in the other.
        QStringList paths;
        QStringList names;
        for (const QString &relative : relatives) {
            paths << m_files.filePath(relative);
            names << nameOf(relative);
        }
        QCOMPARE(texts(form->List1), titles);
        QCOMPARE(form->List2.items(), paths);
        QCOMPARE(form->List3.items(), names);
        QCOMPARE(form->selectedRow(), selected);
        // Checked apart from selectedRow(), so that the visible selection and the row the form
        // reports cannot disagree unnoticed.
        QCOMPARE(form->List1->selectedItems().size(), selected < 0 ? 0 : 1);
        // With no page selected the title box is left to the caller, because it may rightly hold
        // loose text that belongs to no row.
        if (selected < 0)
            return;
        QCOMPARE(form->List2.currentRow(), selected);
        QCOMPARE(form->List3.currentRow(), selected);
        QCOMPARE(form->Text1->text(), titles.at(selected));
        QCOMPARE(form->List1->toolTip(), names.at(selected));
        // The preview may take up its address only after events have been processed, so this
        // comparison is retried while the others are made at once.
        QTRY_COMPARE(form->WBView->url(), QUrl::fromLocalFile(paths.at(selected)));
    }

    // Counts the entries for the click sound whose flag is set; an entry with the flag unset is
    // left out.
    int clicksHeard() const
    {
        int n = 0;
        for (const auto &played : m_session->sounds.played) {
            if (played.first == u"Mmove.wav" && played.second)
                ++n;
        }
        return n;
    }

private slots:
    void initTestCase()
    {
        // If a check fails here, QtTest runs none of the test functions, so no test works with a
        // missing folder.
        QVERIFY(m_app.isValid());
        QVERIFY(m_files.isValid());
        // Click sounds are looked up beside the program; any file of that name is played.
        writeFixtureFile(m_app.filePath(QStringLiteral("Mmove.wav")), "RIFF");
        // Has to be set before the first showStep(), since the click sound is looked up in this
        // folder.
        AppFolder::setPathForTesting(m_app.path());
    }

    // Runs before m_app is destroyed, so AppFolder is not left pointing at a deleted folder.
    void cleanupTestCase() { AppFolder::setPathForTesting(QString()); }

    // QtTest calls this after each test and each data row, also when it failed or was skipped.
    // Recorded prompts, unused answers and sounds therefore do not leak into the next one.
    void cleanup() { m_session.reset(); }

    // Each row is a small script. A step is a verb and an argument, and pageListChanges() carries
    // the steps out in order. The other columns give the end state: titles, page files, selected
    // row (-1 for none) and the messages shown.
    void pageListChanges_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("messages");

        const QString same = QStringLiteral("You have same file name on your list");
        const QString remove = QStringLiteral("Delete the attached file?");

        // An added page becomes the selected one, so two additions end with row 1 selected.
        QTest::newRow("add two") << QStringList {"add a/One.htm", "add a/Two.txt"}
                                 << QStringList {"One.htm", "Two.txt"}
                                 << QStringList {"a/One.htm", "a/Two.txt"} << 1 << QStringList {};
        // File names are compared with regard to case and without their folder. The second
        // Intro.htm is refused with one message, and intro.htm then becomes row 1.
        QTest::newRow("Intro.htm of another folder is refused, intro.htm is not")
            << QStringList {"add one/Intro.htm", "add two/Intro.htm", "add three/intro.htm"}
            << QStringList {"Intro.htm", "intro.htm"}
            << QStringList {"one/Intro.htm", "three/intro.htm"} << 1 << QStringList {same};
        // Row 0 is selected before the refused page, so the expected 0 shows that the refusal did
        // not move the selection to row 1, where the page of that name is.
        QTest::newRow("a refusal keeps the selection")
            << QStringList {"add a/One.htm", "add a/Two.txt", "select 0", "add b/Two.txt"}
            << QStringList {"One.htm", "Two.txt"} << QStringList {"a/One.htm", "a/Two.txt"} << 0
            << QStringList {same};
        // Map.png is added last and so selected at row 2. One press swaps it with Two.txt, and the
        // selection follows it to row 1.
        QTest::newRow("up") << QStringList {"add a/One.htm", "add a/Two.txt", "add a/Map.png", "up"}
                            << QStringList {"One.htm", "Map.png", "Two.txt"}
                            << QStringList {"a/One.htm", "a/Map.png", "a/Two.txt"} << 1
                            << QStringList {};
        // The selected page goes from row 2 to 1 to 0, and the third press leaves it there.
        QTest::newRow("up to the top, then up does nothing")
            << QStringList {"add a/One.htm", "add a/Two.txt", "add a/Map.png", "up", "up", "up"}
            << QStringList {"Map.png", "One.htm", "Two.txt"}
            << QStringList {"a/Map.png", "a/One.htm", "a/Two.txt"} << 0 << QStringList {};
        QTest::newRow("down") << QStringList {"add a/One.htm", "add a/Two.txt", "add a/Map.png",
            "select 0", "down"}
                              << QStringList {"Two.txt", "One.htm", "Map.png"}
                              << QStringList {"a/Two.txt", "a/One.htm", "a/Map.png"} << 1
                              << QStringList {};
        QTest::newRow("last page down does nothing")
            << QStringList {"add a/One.htm", "add a/Two.txt", "down"}
            << QStringList {"One.htm", "Two.txt"} << QStringList {"a/One.htm", "a/Two.txt"} << 1
            << QStringList {};
        // The title given to row 1 follows its file each time: up puts Second at row 0, down
        // brings it back to row 1, and up ends with it at row 0 again. The file names move in
        // step, so the third list is checked too.
        QTest::newRow("a title moves with its page")
            << QStringList {"add a/One.htm", "add a/Two.txt", "title Second", "up", "down", "up"}
            << QStringList {"Second", "One.htm"} << QStringList {"a/Two.txt", "a/One.htm"} << 0
            << QStringList {};
        // After a removal no neighbour is selected in place of the page that went, hence -1.
        QTest::newRow("remove the middle page")
            << QStringList {"add a/One.htm", "add a/Two.txt", "add a/Map.png", "select 1",
                   "remove yes"}
            << QStringList {"One.htm", "Map.png"} << QStringList {"a/One.htm", "a/Map.png"} << -1
            << QStringList {remove};
        QTest::newRow("remove answered no")
            << QStringList {"add a/One.htm", "add a/Two.txt", "remove no"}
            << QStringList {"One.htm", "Two.txt"} << QStringList {"a/One.htm", "a/Two.txt"} << 1
            << QStringList {remove};
        // The first removal takes Two.txt and leaves nothing selected. The second press asks
        // nothing, so its queued answer stays unused and only one message is expected. The presses
        // without effect still have to sound.
        QTest::newRow("nothing selected: remove, up and down say nothing")
            << QStringList {"add a/One.htm", "add a/Two.txt", "remove yes", "remove yes", "up",
                   "down"}
            << QStringList {"One.htm"} << QStringList {"a/One.htm"} << -1 << QStringList {remove};
        // The check for the same name looks at the pages now listed, so once a/One.htm is gone
        // b/One.htm is accepted and selected at row 0.
        QTest::newRow("a removed file name may come again")
            << QStringList {"add a/One.htm", "remove yes", "add b/One.htm"}
            << QStringList {"One.htm"} << QStringList {"b/One.htm"} << 0 << QStringList {remove};
        // The check goes by file name and not by title: the row reads Welcome, yet it still
        // refuses another One.htm.
        QTest::newRow("a retitled page still holds its file name")
            << QStringList {"add a/One.htm", "title Welcome", "add b/One.htm"}
            << QStringList {"Welcome"} << QStringList {"a/One.htm"} << 0 << QStringList {same};
    }

    void pageListChanges()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(QStringList, messages);

        frm3 *form = showStep();
        QVERIFY(form);
        // Counts the steps that press a button, to be compared with the sounds heard. Choosing a
        // row or clicking the title box adds nothing.
        int presses = 0;
        for (const QString &step : steps) {
            // The step is split at its first space only: "add a/One.htm" gives "add" and
            // "a/One.htm", and a title with several words would stay whole in rest.
            const QString verb = step.section(u' ', 0, 0);
            const QString rest = step.section(u' ', 1);
            if (verb == u"add") {
                browse(form, rest);
                ++presses;
            } else if (verb == u"select") {
                clickRow(form->List1, rest.toInt());
            } else if (verb == u"up" || verb == u"down") {
                click(verb == u"up" ? form->ComUp : form->ComDown);
                ++presses;
            } else if (verb == u"remove") {
                // Queued even when no dialog is expected. An answer not asked for simply remains
                // until cleanup() drops the session.
                prompts().answers.enqueue(
                    rest == u"yes" ? Prompts::Answer::Yes : Prompts::Answer::No);
                click(form->ComRemove);
                ++presses;
            } else if (verb == u"title") {
                form->List1->setFocus(); // so the click brings the focus in
                QTest::mouseClick(form->Text1, Qt::LeftButton);
                // Typing before the old title is selected would add to it instead of replacing it,
                // so the step waits for the selection.
                QTRY_VERIFY(titleReadyToReplace(form));
                QTest::keyClicks(form->Text1, rest);
            } else {
                // A misspelt verb in the table fails the test instead of being passed over.
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }

        VERIFY_PAGES(form, titles, rows, selected);
        QStringList shown;
        for (const ScriptedPrompts::Shown &message : prompts().messages()) {
            shown << message.text;
            QCOMPARE(message.title, QString()); // the program's title
            // The refusal, a plain OK message, must carry the critical icon, and the yes/no
            // question none. value(0) gives an empty text when no message is expected, where at()
            // would be out of range.
            if (message.text == messages.value(0) && message.buttons == Prompts::Buttons::Ok)
                QCOMPARE(message.icon, Prompts::Icon::Critical);
            if (message.buttons == Prompts::Buttons::YesNo)
                QCOMPARE(message.icon, Prompts::Icon::None);
        }
        // Compares texts, order and number together, so an extra or a missing message fails here.
        QCOMPARE(shown, messages);
        QCOMPARE(clicksHeard(), presses);
    }

    void addingShowsThePageAndTypingRetitlesIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::newRow("a title") << "Our solar system"
                                 << "Our solar system";
        // Typed one key at a time, the space comes first and replaces the selected title, yet the
        // title ends as "Planets".
        QTest::newRow("a leading space is dropped") << " Planets"
                                                    << "Planets";
        // Two spaces are typed after the word and one is kept, so a single trailing space is
        // allowed while typing. Without it a title of several words could not be typed.
        QTest::newRow("a doubled trailing space is not kept") << "Moons  "
                                                              << "Moons ";
    }

    void addingShowsThePageAndTypingRetitlesIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        frm3 *form = showStep();
        QVERIFY(form);
        CommonDialog &dialog = Module1::SharedDialog();
        // The dialog object is shared, so a name from earlier use could still be in it. The
        // request checked below must carry an empty file name, which shows that Browse clears it
        // first.
        dialog.FileName = QStringLiteral("/left/over/from/before.htm");
        browse(form, QStringLiteral("a/Intro.htm"));

        const QList<ScriptedPrompts::Shown> shown = prompts().shown;
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).kind, QStringLiteral("open"));
        QCOMPARE(shown.at(0).request.fileName, QString());
        // The filter is a chain of description and pattern pairs divided by bars. The whole text
        // is compared, so a changed extension or a changed order of the groups fails.
        QCOMPARE(shown.at(0).request.filter,
            QStringLiteral(
                "All pages and pictures (*.HTML;*.HTM;*.TXT;*.GIF;*.JPG;*.PNG;*.XHTML;"
                "*.WEBP;*.SVG;*.PDF)|*.HTML;*.HTM;*.TXT;*.GIF;*.JPG;*.PNG;*.XHTML;*.WEBP;"
                "*.SVG;*.PDF"
                "|(HTML HTM TXT GIF JPG PNG)|*.HTML;*.HTM;*.TXT;*.GIF;*.JPG;*.PNG"
                "|All files (*)|*"));
        VERIFY_PAGES(form, {"Intro.htm"}, {"a/Intro.htm"}, 0);
        QTRY_VERIFY(titleReadyToReplace(form));

        // The row is compared with the title box after each key, not just at the end, so the list
        // has to follow while the user types. toLatin1() gives 0 for a character outside Latin-1,
        // so the typed texts must stay within it.
        for (QChar key : typed) {
            QTest::keyClick(form->Text1, key.toLatin1());
            QCOMPARE(form->List1->item(0)->text(), form->Text1->text());
        }
        QCOMPARE(form->Text1->text(), title);
        VERIFY_PAGES(form, {title}, {"a/Intro.htm"}, 0);
        QVERIFY(prompts().messages().isEmpty());
    }

    void typingWithNothingSelectedChangesNoRow()
    {
        frm3 *form = showStep();
        QVERIFY(form);
        // Pages put in with appendPage() are not selected, unlike pages added with Browse. That
        // gives a filled list with no chosen row.
        form->appendPage(QStringLiteral("Welcome"), file(QStringLiteral("a/One.htm")),
            QStringLiteral("One.htm"));
        form->appendPage(
            QStringLiteral("Map"), file(QStringLiteral("a/Map.png")), QStringLiteral("Map.png"));
        QTest::mouseClick(form->Text1, Qt::LeftButton);
        QTRY_VERIFY(form->Text1->hasFocus());
        // The leading space is dropped here too, so the title box keeps its own rule even when the
        // text goes to no row.
        QTest::keyClicks(form->Text1, QStringLiteral(" Loose"));
        QCOMPARE(form->Text1->text(), QStringLiteral("Loose"));
        VERIFY_PAGES(form, {"Welcome", "Map"}, {"a/One.htm", "a/Map.png"}, -1);
    }

    void nothingLooksChosenWhenNothingIs_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a click below the rows") << "below";
        QTest::newRow("Ctrl and a click on the chosen row") << "ctrl";
        QTest::newRow("a page removed") << "remove";
    }

    // Reaches the unselected state in three ways and then runs the same checks for each, since the
    // form has to clear the same things however the selection was lost.
    void nothingLooksChosenWhenNothingIs()
    {
        QFETCH(QString, how);
        frm3 *form = showStep();
        QVERIFY(form);
        // showStep() does not insist on an active window, but hasFocus() below can only become
        // true in one.
        QVERIFY(QTest::qWaitForWindowActive(form));
        browse(form, QStringLiteral("a/One.htm"));
        browse(form, QStringLiteral("a/Two.txt"));
        clickRow(form->List1, 0);
        VERIFY_PAGES(form, {"One.htm", "Two.txt"}, {"a/One.htm", "a/Two.txt"}, 0);

        QStringList titles {"One.htm", "Two.txt"};
        QStringList rows {"a/One.htm", "a/Two.txt"};
        if (how == u"below") {
            // A point 5 pixels above the lower edge. It lies on no row as long as the two rows do
            // not fill the list.
            const QPoint below(10, form->List1->viewport()->height() - 5);
            QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, below);
        } else if (how == u"ctrl") {
            // With Control held, a click on the selected row takes its selection away instead of
            // choosing it again.
            const QRect rect = form->List1->visualItemRect(form->List1->item(0));
            QTest::mouseClick(
                form->List1->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
        } else {
            // Row 0 is the selected one, so One.htm goes. Two.txt moves up to row 0 and must not
            // become selected by that.
            prompts().answers.enqueue(Prompts::Answer::Yes);
            click(form->ComRemove);
            titles = QStringList {"Two.txt"};
            rows = QStringList {"a/Two.txt"};
        }
        // Coming back to the list, as when a message closes, puts no frame on a row.
        form->ComNext->setFocus();
        // Focus is moved away first so that this is a real change of focus, and the reason given
        // is the one Qt uses when a window becomes active again.
        form->List1->setFocus(Qt::ActiveWindowFocusReason);
        QTRY_VERIFY(form->List1->hasFocus());

        VERIFY_PAGES(form, titles, rows, -1);
        // An item view keeps its current item apart from its selection. A current item left behind
        // would still be framed and would be the starting point for the arrow keys.
        QCOMPARE(form->List1->currentItem(), nullptr);
        QCOMPARE(form->Text1->text(), QString());
        QCOMPARE(form->List1->toolTip(), QString());
        QTRY_COMPARE(form->WBView->url(), QUrl(QStringLiteral("about:blank")));
        // A title typed now goes to no page.
        form->Text1->setFocus();
        // The box is empty and has focus, so the keys go in, and the check after them shows that
        // the titles in the list did not change.
        QTest::keyClicks(form->Text1, QStringLiteral("Loose"));
        VERIFY_PAGES(form, titles, rows, -1);
    }

    void selectingAnOpenedPageShowsIt()
    {
        // Pages of a project opened for editing; a stored title may begin with a space.
        frm3 *form = showStep();
        QVERIFY(form);
        form->appendPage(QStringLiteral("Welcome"), file(QStringLiteral("data/p1.htm")),
            QStringLiteral("p1.htm"));
        // Stored with a leading space and expected without one once the row is chosen, in the list
        // as well as in the title box.
        form->appendPage(QStringLiteral(" Sky map"), file(QStringLiteral("data/p2.png")),
            QStringLiteral("p2.png"));
        clickRow(form->List1, 1);
        VERIFY_PAGES(form, {"Welcome", "Sky map"}, {"data/p1.htm", "data/p2.png"}, 1);
        clickRow(form->List1, 0);
        VERIFY_PAGES(form, {"Welcome", "Sky map"}, {"data/p1.htm", "data/p2.png"}, 0);
        // Looks at everything recorded, file dialogs included, because choosing a page must ask
        // nothing.
        QVERIFY(prompts().shown.isEmpty());
    }

    void removeAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }

    void removeAsksFirst()
    {
        QFETCH(bool, yes);
        frm3 *form = showStep();
        QVERIFY(form);
        browse(form, QStringLiteral("a/One.htm"));
        browse(form, QStringLiteral("a/Two.txt"));
        // Waits until the second page is in the preview, so the blank page expected after the
        // removal is a change from a page that was really shown.
        QTRY_COMPARE(form->WBView->url(), QUrl::fromLocalFile(file(QStringLiteral("a/Two.txt"))));

        prompts().answers.enqueue(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
        click(form->ComRemove);
        const QList<ScriptedPrompts::Shown> messages = prompts().messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).text, QStringLiteral("Delete the attached file?"));
        QCOMPARE(messages.at(0).buttons, Prompts::Buttons::YesNo);
        QCOMPARE(messages.at(0).icon, Prompts::Icon::None);
        QCOMPARE(messages.at(0).title, QString());
        if (!yes) {
            VERIFY_PAGES(form, {"One.htm", "Two.txt"}, {"a/One.htm", "a/Two.txt"}, 1);
            return;
        }
        // One.htm is still listed but not chosen, so the title box and the preview have to be
        // cleared and not filled from it.
        VERIFY_PAGES(form, {"One.htm"}, {"a/One.htm"}, -1);
        QCOMPARE(form->Text1->text(), QString());
        QCOMPARE(form->List1->currentItem(), nullptr);
        QTRY_COMPARE(form->WBView->url(), QUrl(QStringLiteral("about:blank")));
        QVERIFY(QFileInfo(file(QStringLiteral("a/Two.txt"))).isFile());
    }

    // The columns are the pages listed beforehand, the files picked in one dialog, the expected
    // rows, the expected selected row and the number of refusals.
    void severalFilesAtOnce_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("refused");

        // The list is empty at first, so the clash is within the choice itself: One.htm takes row
        // 0, the second One.htm is refused, and Two.txt takes row 1. A refusal does not stop the
        // files after it.
        QTest::newRow("a duplicate in the middle")
            << QStringList {} << QStringList {"a/One.htm", "b/One.htm", "a/Two.txt"}
            << QStringList {"a/One.htm", "a/Two.txt"} << 1 << 1;
        // b/Two.txt and b/One.htm are each refused with a message of their own. Only Map.png is
        // added, at row 2, and it becomes the selected page.
        QTest::newRow("duplicates of listed pages, one message each")
            << QStringList {"a/One.htm", "a/Two.txt"}
            << QStringList {"b/Two.txt", "c/Map.png", "b/One.htm"}
            << QStringList {"a/One.htm", "a/Two.txt", "c/Map.png"} << 2 << 2;
        QTest::newRow("all refused: the selection stays")
            << QStringList {"a/One.htm", "a/Two.txt"} << QStringList {"b/One.htm"}
            << QStringList {"a/One.htm", "a/Two.txt"} << 0 << 1;
        QTest::newRow("cancelled") << QStringList {"a/One.htm", "a/Two.txt"} << QStringList {}
                                   << QStringList {"a/One.htm", "a/Two.txt"} << 0 << 0;
    }

    void severalFilesAtOnce()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(int, refused);

        frm3 *form = showStep();
        QVERIFY(form);
        for (const QString &relative : listed)
            browse(form, relative);
        // The last page browsed would be selected otherwise. Starting from row 0 lets the rows
        // without an addition show that the selection was left alone.
        if (!listed.isEmpty())
            clickRow(form->List1, 0);

        QStringList paths;
        for (const QString &relative : chosen)
            paths << file(relative);
        // An empty choice in the table means that the user cancelled, which is queued as no list
        // at all and not as an empty one.
        if (paths.isEmpty())
            prompts().fileLists.enqueue(std::nullopt);
        else
            prompts().fileLists.enqueue(paths);
        click(form->ComBrowse);

        QStringList titles;
        for (const QString &relative : rows)
            titles << nameOf(relative);
        VERIFY_PAGES(form, titles, rows, selected);
        QCOMPARE(prompts().messages().size(), refused);
        for (const ScriptedPrompts::Shown &message : prompts().messages())
            QCOMPARE(message.text, QStringLiteral("You have same file name on your list"));
        // The title box is offered for typing only when a page was added, that is when there are
        // more rows than before.
        if (int(rows.size()) > listed.size())
            QTRY_VERIFY(titleReadyToReplace(form));
    }

    void droppedFiles_data()
    {
        // A name ending in a slash stands for a folder; droppedFiles() creates it as one. The
        // actions are those the source of the drag offers.
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("actions");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("refused");

        const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
        QTest::newRow("two pages") << QStringList {"d/One.htm", "d/Two.TXT"} << copyOrMove
                                   << QStringList {"a/Map.png", "d/One.htm", "d/Two.TXT"} << 0;
        // Files of another kind and folders are passed over without a message, even a folder named
        // like a page, so refused is 0 while two of the four are added.
        QTest::newRow("only page files are taken")
            << QStringList {"d/notes.doc", "d/One.htm", "d/folder.htm/", "d/Sky.JPG"} << copyOrMove
            << QStringList {"a/Map.png", "d/One.htm", "d/Sky.JPG"} << 0;
        // A page of a name already listed is different from a file of the wrong kind: it is
        // reported once, and the rest of the drop is still taken.
        QTest::newRow("a listed file name is refused")
            << QStringList {"d/Map.png", "d/One.htm"} << copyOrMove
            << QStringList {"a/Map.png", "d/One.htm"} << 1;
        QTest::newRow("linking is enough") << QStringList {"d/One.htm"} << int(Qt::LinkAction)
                                           << QStringList {"a/Map.png", "d/One.htm"} << 0;
        // Offered nothing but a move, the list declines, although the file itself would be
        // welcome.
        QTest::newRow("a move is not taken")
            << QStringList {"d/One.htm"} << int(Qt::MoveAction) << QStringList {"a/Map.png"} << 0;
        QTest::newRow("nothing to take")
            << QStringList {"d/notes.doc"} << copyOrMove << QStringList {"a/Map.png"} << 0;
    }

    void droppedFiles()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, actions);
        QFETCH(QStringList, rows);
        QFETCH(int, refused);

        frm3 *form = showStep();
        QVERIFY(form);
        // One page is listed from the start, so a single row at the end means that the drop added
        // nothing.
        browse(form, QStringLiteral("a/Map.png"));
        QStringList paths;
        for (const QString &relative : dropped) {
            if (relative.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(m_files.filePath(relative)));
                // The slash is cut off again, so the path looks like a page file and only the disk
                // can tell that it is a folder.
                paths << m_files.filePath(relative.chopped(1));
            } else {
                paths << file(relative);
            }
        }
        Qt::DropAction taken = Qt::IgnoreAction;
        const bool accepted = drop(form->List1, paths, Qt::DropActions(actions), &taken);
        const bool adds = rows.size() > 1;
        // The drop is accepted when it adds a page or has a clash to report. With only a .doc, or
        // only a move on offer, both are false and the drag must be turned down.
        QCOMPARE(accepted, adds || refused > 0);
        // A source that is told its files were moved may delete them, so the answer has to be copy
        // or link even when a move was offered too.
        if (accepted)
            QVERIFY(taken == Qt::CopyAction || taken == Qt::LinkAction);

        QStringList titles;
        for (const QString &relative : rows)
            titles << nameOf(relative);
        // The rows and messages may come after the drop event has returned, so both are waited for
        // before the full check.
        QTRY_COMPARE(texts(form->List1), titles);
        QTRY_COMPARE(prompts().messages().size(), refused);
        // The last page added is selected. When nothing was added this gives 0, the row of
        // Map.png, which was selected before the drop.
        VERIFY_PAGES(form, titles, rows, int(rows.size()) - 1);
        if (adds)
            QTRY_VERIFY(titleReadyToReplace(form));
        for (const QString &path : paths)
            QVERIFY(QFileInfo::exists(path)); // dropping moves nothing
    }

    void stepButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");

        // Marks a button that asks no question. stepButtons() queues an answer only for values
        // from 0 up.
        const int none = -1;
        QTest::newRow("next with an empty list") << "ComNext" << none << "frm4" << QStringList {};
        QTest::newRow("previous") << "ComBack" << none << "frm2" << QStringList {};
        QTest::newRow("exit answered no") << "ComExit" << int(Prompts::Answer::No) << "frm3"
                                          << QStringList {"Do you wish to exit?"};
        QTest::newRow("exit answered yes") << "ComExit" << int(Prompts::Answer::Yes) << "frmStart"
                                           << QStringList {"Do you wish to exit?"};
    }

    void stepButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);

        frm3 *form = showStep();
        QVERIFY(form);
        if (answer >= 0)
            prompts().answers.enqueue(Prompts::Answer(answer));
        // The table holds names because its rows are made before a form exists; here they are
        // matched to the buttons of this form.
        const QMap<QString, PictureButton *> buttons {
            {"ComNext", form->ComNext}, {"ComBack", form->ComBack}, {"ComExit", form->ComExit}};
        click(buttons.value(button));
        QStringList texts;
        for (const ScriptedPrompts::Shown &message : prompts().messages())
            texts << message.text;
        QCOMPARE(texts, messages);
        // The button sounds once whatever the answer, also when the exit is refused.
        QCOMPARE(clicksHeard(), 1);

        const QList<QWidget *> windows {
            Forms::start(), Forms::step(2), Forms::step(3), Forms::step(4)};
        QStringList visible;
        for (QWidget *window : windows) {
            if (window->isVisible())
                visible << window->objectName();
        }
        // After an exit only two things are required: the start window is visible and this step is
        // not. In the other cases the visible windows must be exactly the start window and the one
        // expected step.
        if (shown == u"frmStart")
            QVERIFY(visible.contains(shown) && !visible.contains(QStringLiteral("frm3")));
        else
            QCOMPARE(visible, QStringList({"frmStart", shown}));
    }

    void tabTakesTheControlsInScreenOrder()
    {
        frm3 *form = showStep();
        QVERIFY(form);
        form->Text1->setFocus();
        QTRY_VERIFY(form->Text1->hasFocus());
        // The order is a ring. Tab on the last entry leads back to the first, and Backtab on the
        // first leads to the last.
        const QList<QWidget *> order {form->Text1, form->List1, form->ComBrowse, form->ComRemove,
            form->ComUp, form->ComDown, form->WBView, form->ComExit, form->ComBack, form->ComNext};
        // As a keyboard sends them: Shift+Tab comes as Backtab with Shift held.
        const auto press = [](bool forward, QWidget *expected) {
            // The key goes to whatever holds the focus and not to the expected neighbour, so each
            // press continues from where the previous one really ended.
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                forward ? Qt::NoModifier : Qt::ShiftModifier);
            const auto reached = [expected] {
                // The preview may pass the focus on to a widget inside it, so a focused descendant
                // counts as having reached the control.
                return expected == QApplication::focusWidget()
                    || expected->isAncestorOf(QApplication::focusWidget());
            };
            if (!QTest::qWaitFor(reached))
                qWarning() << "expected" << expected->accessibleName() << "focus in"
                           << QApplication::focusWidget();
            return reached();
        };
        // Starts at 1 because Text1 has the focus already. With ten controls the last round has i
        // = 10, and 10 % 10 = 0 expects Text1 again.
        for (qsizetype i = 1; i <= order.size(); ++i)
            QVERIFY(press(true, order.at(i % order.size())));
        // From Text1 the first Backtab must reach the last control at index 9, and the loop ends
        // back on Text1. One more Backtab then puts the focus on ComNext for the Enter key.
        for (qsizetype i = order.size() - 1; i >= 0; --i)
            QVERIFY(press(false, order.at(i)));
        // The focused button is pressed with Enter.
        QVERIFY(press(false, form->ComNext));
        QTest::keyClick(form->ComNext, Qt::Key_Return);
        QVERIFY(Forms::step4()->isVisible());
        QVERIFY(!form->isVisible());
    }

    void focusAloneChoosesNoPage()
    {
        frm3 *form = showStep();
        QVERIFY(form);
        form->appendPage(QStringLiteral("Welcome"), file(QStringLiteral("data/p1.htm")),
            QStringLiteral("p1.htm"));
        form->appendPage(QStringLiteral("Sky map"), file(QStringLiteral("data/p2.png")),
            QStringLiteral("p2.png"));
        form->appendPage(
            QStringLiteral("Moons"), file(QStringLiteral("data/p3.txt")), QStringLiteral("p3.txt"));
        form->Text1->setFocus();
        QTest::keyClick(form->Text1, Qt::Key_Tab);
        QTRY_VERIFY(form->List1->hasFocus());

        const QStringList titles {"Welcome", "Sky map", "Moons"};
        const QStringList rows {"data/p1.htm", "data/p2.png", "data/p3.txt"};
        VERIFY_PAGES(form, titles, rows, -1);
        QCOMPARE(form->Text1->text(), QString());
        // An empty address, not about:blank: nothing has been loaded yet, so focus alone did not
        // touch the preview.
        QCOMPARE(form->WBView->url(), QUrl());
        // Taking the focus by Tab gives the list a current row without selecting it. The test
        // keeps whichever row that is and works from it.
        const int current = form->List1->currentRow();
        QVERIFY(current >= 0);

        // The keyboard's row is framed, plainly, before anything is chosen.
        const auto framed = [form](int row) {
            const QImage shot = form->List1->viewport()->grab().toImage();
            const QRect rect = form->List1->visualItemRect(form->List1->item(row));
            int blue = 0;
            // Walks along the top edge of the row in a picture of the list and counts clearly blue
            // pixels. The row is framed when they cover more than half its width: a row 200 pixels
            // wide needs at least 101.
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = shot.pixelColor(x, rect.top());
                if (c.blue() > 150 && c.red() < 90)
                    ++blue;
            }
            return blue > rect.width() / 2;
        };
        QVERIFY(framed(current));
        // The row below serves as the contrast, so a blue background throughout the list would not
        // pass. Three pages are listed so that there is a next row.
        QVERIFY(!framed(current + 1));

        // The arrow key moves the current row and also chooses it, so from here on the title, tool
        // tip and preview must follow.
        QTest::keyClick(form->List1, Qt::Key_Down);
        VERIFY_PAGES(form, titles, rows, current + 1);
    }

    void leavingAndComingBackKeepsThePages()
    {
        frm3 *form = showStep();
        QVERIFY(form);
        browse(form, QStringLiteral("a/One.htm"));
        browse(form, QStringLiteral("a/Two.txt"));
        click(form->ComNext);
        QVERIFY(Forms::step4()->isVisible());
        click(Forms::step4()->ComBack);
        // The same form object must come back. A new one would have lost the list, and form would
        // no longer be the step on screen.
        QCOMPARE(Forms::step3(), form);
        QVERIFY(form->isVisible());
        VERIFY_PAGES(form, {"One.htm", "Two.txt"}, {"a/One.htm", "a/Two.txt"}, 1);
    }

    // Recorded from the default input (the session's null sink's monitor) while
    // a tone plays into the sink; kept in the program's cache, never beside the page.
    void recordsTheSelectedPagesNarration()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("no sound server in this session");
        frm3 *form = showStep();
        QVERIFY(form);
        browse(form, QStringLiteral("rec/cells.html"));
        // Taken before the recording, to be compared at the end with the files then in the folder.
        // That shows nothing was written beside the page.
        const QStringList pageFolder = QDir(m_files.filePath("rec")).entryList(QDir::Files);
        QCOMPARE(form->ComRecord->accessibleName(), QStringLiteral("Record Narration"));
        QVERIFY(!form->ComPlay->isEnabled());
        QVERIFY(!form->ComForget->isEnabled());
        QCOMPARE(form->NarrationNotice->text(), QStringLiteral("No narration."));

        MediaPipeline tone; // heard until the test ends
        QVERIFY2(tone.build(QStringLiteral(
                     "audiotestsrc wave=sine freq=440 volume=0.5 is-live=true ! pulsesink")),
            qPrintable(tone.error()));
        QVERIFY2(tone.start(), qPrintable(tone.error()));
        click(form->ComRecord);
        QVERIFY(form->narrator()->isRecording());
        QCOMPARE(form->ComRecord->accessibleName(), QStringLiteral("Stop Recording"));
        QVERIFY(!form->ComChoose->isEnabled());
        // Waits until the level shows sound arriving, so that the recording does not consist of
        // silence alone.
        QTRY_VERIFY_WITH_TIMEOUT(form->NarrationLevel->value() > 30, 10000);
        // Beyond 1500 ms the whole seconds have passed 0, so the text checked next can no longer
        // be "Recording 0:00".
        QTRY_VERIFY_WITH_TIMEOUT(form->narrator()->elapsedMs() > 1500, 10000);
        // The time elapsed, in whole seconds.
        QTRY_VERIFY(form->NarrationTime->text().startsWith(QStringLiteral("Recording 0:0"))
            && form->NarrationTime->text() != QStringLiteral("Recording 0:00"));
        click(form->ComRecord);

        // Two waits, because the narration is first entered and its alignment may still be
        // running. Words and notice are read only when aligning is false again.
        QTRY_VERIFY_WITH_TIMEOUT(!form->narration(0).isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!form->narration(0).aligning, 30000);
        const NarrationSource made = form->narration(0);
        QVERIFY2(made.sound.startsWith(PageNarrator::cacheFolder() + u'/'), qPrintable(made.sound));
        QVERIFY(made.sound.endsWith(QStringLiteral(".narration.opus")));
        QVERIFY(QFileInfo(made.words).isFile());
        // A tone is no speech: the narration counts, and the step says why no words are marked.
        QVERIFY(!made.notice.isEmpty());
        QCOMPARE(form->NarrationNotice->text(), made.notice);
        QCOMPARE(form->ComRecord->accessibleName(), QStringLiteral("Record Narration Again"));
        QVERIFY(form->ComPlay->isEnabled());
        QVERIFY(form->NarrationTime->text().isEmpty());
        QListWidgetItem *row = form->List1->item(0);
        // The mark for a narrated page is the icon and the accessible description. The row's text
        // must stay the title, because that is what the user edits.
        QCOMPARE(row->text(), QStringLiteral("cells.html"));
        QCOMPARE(row->data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Narrated"));
        QVERIFY(!row->icon().isNull());
        QCOMPARE(QDir(m_files.filePath("rec")).entryList(QDir::Files), pageFolder);
        // These files lie under cacheFolder(), which this test did not create, so it removes them
        // by name.
        QFile::remove(made.sound);
        QFile::remove(made.words);
    }

    // A chosen file becomes the narration only once it is read as sound.
    void chosenNarrationIsCheckedFirst_data()
    {
        // How the sound file comes about depends on the columns: with an encoder a tone is
        // written, otherwise the content is. An empty name means that no file is made and the path
        // of gone.wav is chosen. An empty refusal means that the file must be accepted.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("encoder");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("FLAC") << "voice.flac" << QByteArray() << QByteArray("flacenc") << "";
        QTest::newRow("WAVE") << "voice.WAV" << QByteArray() << QByteArray("wavenc") << "";
        QTest::newRow("a page") << "notes.wav" << QByteArray("<html><body>Hi</body></html>")
                                << QByteArray() << "notes.wav is not a sound file";
        QTest::newRow("empty") << "empty.mp3" << QByteArray() << QByteArray()
                               << "empty.mp3 is not a sound file";
        QTest::newRow("missing") << "" << QByteArray() << QByteArray()
                                 << "gone.wav cannot be found.";
    }
    void chosenNarrationIsCheckedFirst()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, encoder);
        QFETCH(QString, refusal);
        // A folder of its own, so the list of files compared at the end holds nothing from other
        // tests.
        QTemporaryDir folder;
        const QString page = folder.filePath("cells.html");
        writeFixtureFile(page, "<p>Cells divide.</p>");
        const QString sound = folder.filePath(name.isEmpty() ? QStringLiteral("gone.wav") : name);
        if (!encoder.isEmpty()) {
            if (!writeToneFile(sound, encoder.constData()))
                QSKIP("GStreamer lacks the encoder");
        } else if (!name.isEmpty()) {
            writeFixtureFile(sound, content);
        }
        // Taken after the page and the sound are written, so any later difference comes from the
        // step.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        frm3 *form = showStep();
        QVERIFY(form);
        // The page comes first, since a narration is attached to the selected page. Each file is
        // queued just before the button that asks for it.
        prompts().files.enqueue(page);
        click(form->ComBrowse);
        prompts().files.enqueue(sound);
        click(form->ComChoose);
        QCOMPARE(prompts().shown.last().kind, QStringLiteral("open"));
        QVERIFY(prompts().shown.last().request.filter.contains(QStringLiteral("*.OPUS")));
        if (!refusal.isEmpty()) {
            // The file is examined in the background, so the refusal is waited for and not
            // expected right after the click.
            QTRY_COMPARE_WITH_TIMEOUT(prompts().messages().size(), 1, 20000);
            const ScriptedPrompts::Shown told = prompts().messages().first();
            QVERIFY2(told.text.startsWith(refusal), qPrintable(told.text));
            QCOMPARE(told.icon, Prompts::Icon::Critical);
            // A refused file leaves no trace: no narration, no icon, and the notice still says
            // there is none.
            QVERIFY(form->narration(0).isEmpty());
            QVERIFY(!form->ComForget->isEnabled());
            QCOMPARE(form->NarrationNotice->text(), QStringLiteral("No narration."));
            QVERIFY(form->List1->item(0)->icon().isNull());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form->narration(0).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!form->narration(0).aligning, 30000);
        const NarrationSource chosen = form->narration(0);
        // The narration refers to the chosen file where it lies, without a copy. Only the words
        // are made, and they go to the cache.
        QCOMPARE(chosen.sound, sound);
        QVERIFY(chosen.words.startsWith(PageNarrator::cacheFolder() + u'/'));
        // Made for the text the player reads from the page.
        NarrationTimeline timeline;
        QString error;
        QVERIFY2(timeline.load(chosen.words, &error), qPrintable(error));
        // The page was written as "<p>Cells divide.</p>", and the words must match its text
        // without the tags.
        QVERIFY(timeline.isFor(QStringLiteral("Cells divide.")));
        QCOMPARE(form->NarrationNotice->text(), chosen.notice);
        QVERIFY(prompts().messages().isEmpty());
        // The teacher's folder is only read.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        QFile::remove(chosen.words);
    }

    // Remove forgets the narration and leaves its file; a narration lying beside
    // a page comes with it, and moves with it.
    void narrationBelongsToItsPage()
    {
        QTemporaryDir folder;
        writeFixtureFile(folder.filePath("a.htm"), "<p>A</p>");
        writeFixtureFile(folder.filePath("b.htm"), "<p>B</p>");
        // A narration is found by its name: the page's full file name, extension included,
        // followed by .narration.wav or .narration.words.
        const QString beside = folder.filePath("b.htm.narration.wav");
        const QString words = folder.filePath("b.htm.narration.words");
        QVERIFY(writeToneFile(beside, "wavenc"));
        writeFixtureFile(words, "made elsewhere");
        frm3 *form = showStep();
        QVERIFY(form);
        // Both pages are picked in one dialog. The last one added is selected, so the notice
        // checked below speaks of b.htm at row 1.
        prompts().fileLists.enqueue(
            QStringList {folder.filePath("a.htm"), folder.filePath("b.htm")});
        click(form->ComBrowse);
        QVERIFY(form->narration(0).isEmpty());
        QCOMPARE(form->narration(1).sound, beside);
        QCOMPARE(form->narration(1).words, words);
        QCOMPARE(form->NarrationNotice->text(), QStringLiteral("Narrated, with its words marked."));

        // Swaps the rows. The narration has to move with b.htm to row 0, and a.htm at row 1 must
        // not be marked as narrated.
        click(form->ComUp);
        QCOMPARE(form->List3.text(0), QStringLiteral("b.htm"));
        QCOMPARE(form->narration(0).sound, beside);
        QVERIFY(form->narration(1).isEmpty());
        QVERIFY(form->List1->item(1)->data(Qt::AccessibleDescriptionRole).isNull());

        // Answered with No first, so the same button shows both outcomes: the narration stays, and
        // only the second press with Yes takes it away.
        prompts().answers << Prompts::Answer::No;
        click(form->ComForget);
        QCOMPARE(form->narration(0).sound, beside);
        prompts().answers << Prompts::Answer::Yes;
        click(form->ComForget);
        QVERIFY(form->narration(0).isEmpty());
        QVERIFY(form->List1->item(0)->icon().isNull());
        QCOMPARE(form->List1->item(0)->text(), QStringLiteral("b.htm"));
        QVERIFY(!form->ComForget->isEnabled());
        QVERIFY(!form->ComPlay->isEnabled());
        QVERIFY(QFileInfo(beside).isFile());
        QVERIFY(QFileInfo(words).isFile());
    }
};

// Supplies main(). The class with Q_OBJECT is defined in this source file, so moc's output has to
// be included after it, as the next line does.
ORVANTA_TEST_MAIN(tst_frm3)
#include "tst_frm3.moc"

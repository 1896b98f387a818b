/*
 * Runs Module1::StartPlayer inside the test process and checks the outcome it returns, the prompts
 * it raised and the state of the forms it left. A typical test writes a project with
 * ProjectFixture, creates a ScriptedPrompts before calling start(), then reads Forms::main(),
 * Module1's globals and the recorded prompts. The tests share one temporary folder as well as
 * process-wide forms and settings, so cleanup() has to put the latter back between rows.
 * StartPlayer returns before the window has finished opening, which is why tests that need the
 * list or the page view wait for AnimPhase to reach 2. The second-instance and no-display tests
 * launch the Orvaplay program as a child process instead.
 */
#include "AgentWindow.h"
#include "AppFolder.h"
#include "DataFolder.h"
#include "FixtureFile.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "PageView.h"
#include "PictureButton.h"
#include "PlayerForms.h"
#include "ProjectFixture.h"
#include "ProjectReader.h"
#include "ScriptedPrompts.h"
#include "SoundOutputs.h"
#include "StretchedImage.h"
#include "TestMain.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/frmMain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_StartPlayer : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so what one row writes is still there for later ones. A
    // test that needs a path to be absent or fresh has to see to that itself, as fileNotFound
    // does.
    QTemporaryDir m_dir;
    // The process id keeps parallel runs of this test from taking each other for a running player:
    // process 4242 uses the name OrvaplayTest4242.
    QString m_lockName = QStringLiteral("OrvaplayTest%1").arg(QCoreApplication::applicationPid());

    // The lock is local to the call and is released when StartPlayer returns, even if the forms
    // stay up. The next start in this process can therefore take the same name again.
    Module1::Start start(const QStringList &arguments)
    {
        InstanceLock lock(m_lockName);
        return Module1::StartPlayer(arguments, lock);
    }

    // Keeps the row order, so the result can be compared directly with the order of the fixture's
    // pages.
    static QStringList titles(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

private slots:
    void initTestCase()
    {
        // Stays set for the whole run. Tests that expect the player's own Welcome.htm look for it
        // under this folder.
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
        // One output is reported whatever the machine has; with none, each start would first raise
        // the "Missing Hardware" question and upset the prompt counts.
        SoundOutputs::setCountForTesting([] { return 1; });
    }

    // Qt Test calls this after every test function and every data row, failed ones included, so it
    // is the place to undo shared state.
    void cleanup()
    {
        // Checks such as !Forms::mainExists() only mean something if no form is left over from the
        // row before.
        PlayerForms::unloadAll();
        // Undoes the count of 0 set by noSoundDeviceAndTheUserQuits, even when that test stops at
        // a failed check.
        SoundOutputs::setCountForTesting([] { return 1; });
    }

    void fileNotFound_data()
    {
        QTest::addColumn<QString>("kind"); // what stands at the project's path
        QTest::newRow("missing") << "";
        QTest::newRow("a fifo, which would block the reader") << "fifo";
        QTest::newRow("a link to a device") << "device";
    }

    void fileNotFound()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(QStringLiteral("missing.Ovd"));
        QVERIFY(makeHostileEntry(path, kind));
        // A failed QCOMPARE returns from the function at once, so the removal sits in a guard.
        // Each row puts its entry at the same path and needs it free; for a link, only the link
        // goes and not the device behind it.
        const auto remove = qScopeGuard([&] { QFile::remove(path); });
        ScriptedPrompts prompts;
        QCOMPARE(start({path}), Module1::Start::Ended);
        // messages() holds message boxes, while shown also counts file dialogs. Here exactly one
        // box may appear before the start ends.
        QCOMPARE(prompts.messages().size(), 1);
        const auto shown = prompts.messages().first();
        QCOMPARE(shown.text, QStringLiteral("File Not Found"));
        QCOMPARE(shown.icon, Prompts::Icon::Critical);
        QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
        QCOMPARE(shown.title, QString()); // "Orvaplay", the program's own title
        // The path is turned down before the main form is even created, which is stricter than the
        // check for a damaged project, where the form merely must not be visible.
        QVERIFY(!Forms::mainExists());
    }

    void emptyCommandLineAsksForTheProject_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        // An argument of nothing but blanks has to behave like no argument, not like a file named
        // with spaces.
        QTest::newRow("only spaces") << QStringList {"   "};
    }

    void emptyCommandLineAsksForTheProject()
    {
        QFETCH(QStringList, arguments);
        ScriptedPrompts prompts; // the dialog is cancelled
        // A cancelled dialog leaves no project to show, so the start ends instead of running with
        // an empty window.
        QCOMPARE(start(arguments), Module1::Start::Ended);
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().kind, QStringLiteral("open"));
        QCOMPARE(
            prompts.shown.first().request.filter, QStringLiteral("Orvanta File (*.Ovd)|*.Ovd"));
        QCOMPARE(prompts.shown.first().request.flags, 4111);
        // A first run opens where people keep their files.
        QCOMPARE(prompts.shown.first().request.folder,
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(prompts.messages().size(), 0); // cancelling ends silently
    }

    void projectChosenInTheDialogIsShown()
    {
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        const QString path = fixture.write(m_dir.path(), QStringLiteral("Chosen.Ovd"));
        ScriptedPrompts prompts;
        // Queued as the answer to the open dialog that the empty argument list brings up.
        prompts.files << path;
        QCOMPARE(start({}), Module1::Start::Running);
        // Three titles in the list show that the chosen file was really read, not just accepted.
        QCOMPARE(titles(Forms::main()->List1).size(), 3);
    }

    void noSoundDeviceAndTheUserQuits()
    {
        // Has to precede start(), since the outputs are counted during the start. cleanup() sets
        // the count back to 1.
        SoundOutputs::setCountForTesting([] { return 0; });
        ScriptedPrompts prompts;
        prompts.answers << Prompts::Answer::No;
        ProjectFixture fixture;
        // The project itself is valid, so only the answer No can have ended this start.
        QCOMPARE(start({fixture.write(m_dir.path())}), Module1::Start::Ended);
        QCOMPARE(prompts.messages().size(), 1);
        QCOMPARE(prompts.messages().first().title, QStringLiteral("Missing Hardware"));
        // The question comes before any window.
        QVERIFY(!Forms::backdropExists());
        QVERIFY(!Forms::mainExists());
        QVERIFY(!AgentWindow::exists());
    }

    void projectIsLoadedIntoTheMainWindow_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::newRow("no pages") << 0;
        QTest::newRow("three pages") << 3;
    }

    void projectIsLoadedIntoTheMainWindow()
    {
        QFETCH(int, pageCount);
        ProjectFixture fixture;
        if (pageCount)
            fixture.pages = ProjectFixture::threePages();
        // Each row gets its own folder, "with spaces 0" and "with spaces 3", so that neither meets
        // the other's project. The blanks in folder and file name check that the path stays in one
        // piece on its way through.
        const QString folder = m_dir.filePath(QStringLiteral("with spaces %1").arg(pageCount));
        QDir().mkpath(folder);
        const QString path = fixture.write(folder, QStringLiteral("My Nile.Ovd"));
        ScriptedPrompts prompts;

        QCOMPARE(start({path}), Module1::Start::Running);
        QCOMPARE(prompts.shown.size(), 0);
        frmMain *form = Forms::main();
        // The data folder sits beside the project and takes its base name: My Nile.Ovd gives My
        // Nile_Data/. The closing slash is part of the value, and other tests rely on it when they
        // append a file name directly.
        QCOMPARE(Module1::DataFolder, folder + QStringLiteral("/My Nile_Data/"));
        // The fixture names no welcome page here, so the player's own one from the application
        // folder is used.
        QCOMPARE(Module1::WelcomePage, QStringLiteral(ORVANTA_TEST_APP_DIR "/Welcome.htm"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Orvanta of :Nile"));
        QCOMPARE(form->LabelCaption->text(), QStringLiteral("Nile"));
        QCOMPARE(form->LabelCaptionShadow->text(), QStringLiteral("Nile"));
        QCOMPARE(form->LabelSupervisors->text(), QStringLiteral("A river of Egypt"));
        QCOMPARE(form->LabelCaption->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(
            form->LabelCaptionShadow->palette().color(QPalette::WindowText), QColor(64, 64, 64));
        QCOMPARE(form->LabelSupervisors->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(216, 181, 18));

        // Built from the same fixture that was written to disk, so the row without pages and the
        // row with three share one comparison.
        QStringList expectedTitles, expectedFiles;
        for (const ProjectPage &p : fixture.pages) {
            expectedTitles << p.title;
            expectedFiles << p.fileName;
        }
        QCOMPARE(titles(form->List1), expectedTitles);
        // List1 holds the titles and List2 the file names of the same pages. Both must keep the
        // project's order, because a row in one stands for the same row in the other.
        QCOMPARE(form->List2.items(), expectedFiles);

        // The first activation opens the list and the page view and closes the file.
        QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), 5000);
        // Phase 2 is the settled state after the opening animation. The checks below would be a
        // race before it, as start() has already returned by the time the list and page view open.
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        QVERIFY(form->isEnabled());
        QVERIFY(form->List1->isVisible());
        QVERIFY(form->List1->width() > 0);
        QVERIFY(form->WB->height() > 0);
        QVERIFY(!Forms::backdropExists());
        QVERIFY(!Module1::projectFile().isOpen());
        QCOMPARE(form->WB->url(), QUrl::fromLocalFile(Module1::WelcomePage));
    }

    void emptyRecordsGiveBlackAndNoTitle()
    {
        ProjectFixture fixture;
        fixture.title.clear();
        // A stored 0 must come out as black, not as "no colour given" with some default in its
        // place.
        fixture.titleColour = fixture.shadowColour = fixture.secondTitleColour = 0;
        fixture.backgroundColour = 0;
        ScriptedPrompts prompts;
        QCOMPARE(start({fixture.write(m_dir.path(), QStringLiteral("Empty.Ovd"))}),
            Module1::Start::Running);
        frmMain *form = Forms::main();
        // The prefix is fixed and the title is put straight after it, so an empty title leaves the
        // bare "Orvanta of :".
        QCOMPARE(form->windowTitle(), QStringLiteral("Orvanta of :"));
        QCOMPARE(form->LabelCaption->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
    }

    void welcomePageAndBackground_data()
    {
        QTest::addColumn<QString>("welcome");
        // Three outcomes are told apart: "-" means the player's own page, an empty string means no
        // page at all, and other text is a file inside the data folder.
        QTest::addColumn<QString>(
            "expected"); // relative to the data folder; "-" for the player's own
        QTest::newRow("none") << ""
                              << "-";
        QTest::newRow("own page") << "intro.htm"
                                  << "intro.htm";
        // A name that leads outside gives an empty WelcomePage and not the player's own page; that
        // fallback is for projects that name none.
        QTest::newRow("climbing out counts as missing") << "../../secret.htm"
                                                        << "";
        QTest::newRow("absolute counts as missing") << "/etc/passwd"
                                                    << "";
    }

    void welcomePageAndBackground()
    {
        QFETCH(QString, welcome);
        QFETCH(QString, expected);
        ProjectFixture fixture;
        fixture.welcomePage = welcome;
        fixture.backgroundPicture = QStringLiteral("bk.png");
        // Written before the picture is saved, because the project's path determines the data
        // folder that the picture goes into.
        const QString path = fixture.write(m_dir.path(), QStringLiteral("Welcome.Ovd"));
        // The unusual size serves as a mark: finding 64 by 48 again at the end shows that this
        // very picture was loaded.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(10, 20, 30));
        // No image extension: the picture is recognised by its content.
        QVERIFY(picture.save(DataFolder::forProject(path) + QStringLiteral("bk.png"), "JPG"));

        ScriptedPrompts prompts;
        QCOMPARE(start({path}), Module1::Start::Running);
        // A refused welcome page is passed over without a message, unlike a missing background
        // picture.
        QCOMPARE(prompts.shown.size(), 0);
        if (expected == u"-")
            QCOMPARE(Module1::WelcomePage, QStringLiteral(ORVANTA_TEST_APP_DIR "/Welcome.htm"));
        else if (expected.isEmpty())
            QCOMPARE(Module1::WelcomePage, QString());
        else
            QCOMPARE(Module1::WelcomePage, Module1::DataFolder + expected);
        QCOMPARE(Forms::main()->BKPicture->picture().size(), QSize(64, 48));
    }

    void missingBackgroundPictureIsReported()
    {
        ProjectFixture fixture;
        fixture.backgroundPicture = QStringLiteral("gone.png");
        ScriptedPrompts prompts;
        // A missing picture costs one message but does not stop the show: the start still reports
        // Running and the picture stays null.
        QCOMPARE(start({fixture.write(m_dir.path(), QStringLiteral("NoPic.Ovd"))}),
            Module1::Start::Running);
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(prompts.messages().first().text.contains(QStringLiteral("gone.png")));
        QVERIFY(Forms::main()->BKPicture->picture().isNull());
    }

    void damagedProjectIsReported_data()
    {
        QTest::addColumn<qint64>("offset"); // where `bytes` go
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // the file's size after; 0 leaves it
        QTest::addColumn<QString>("fault");
        // Records are 128 bytes long and the fault text counts them from 1, so record 7 starts at
        // byte 6 * 128 = 768. The two bytes written there replace the start of that record.
        QTest::newRow("unknown type in record 7")
            << qint64(6 * 128) << QByteArray::fromHex("0900") << qint64(0) << "record 7";
        // The four bytes overwrite the start of record 1; the last two, FFFF, are the 65535 in the
        // row's name, far more than a 128-byte record can hold.
        QTest::newRow("title claims 65535 bytes")
            << qint64(0) << QByteArray::fromHex("0800FFFF") << qint64(0) << "record 1";
        // Zeros read as blank pages; millions of them must not be read first.
        QTest::newRow("2 GiB of zeros after the pages")
            << qint64(0) << QByteArray() << (qint64(2) << 30) << "more than the 32767";
    }

    void damagedProjectIsReported()
    {
        QFETCH(qint64, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, fault);
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        const QString path = fixture.write(m_dir.path(), QStringLiteral("Damaged.Ovd"));
        QFile f(path);
        // ReadWrite keeps the existing content, so the bytes written below replace a few in place
        // and leave the rest of the valid project as it was.
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        f.write(bytes);
        // Growing the file fills it with zeros. The last row asks for 2 << 30 = 2147483648 bytes,
        // or 16777216 records of 128 bytes, well beyond the 32767 its fault text names. A file
        // system that cannot hold such a file skips the row instead of failing it.
        if (size > 0 && !f.resize(size))
            QSKIP(qPrintable(f.errorString()));
        // Closing flushes the buffered bytes; the player opens the file by its path and would
        // otherwise still read the undamaged content.
        f.close();

        ScriptedPrompts prompts;
        QCOMPARE(start({path}), Module1::Start::Ended);
        QCOMPARE(prompts.messages().size(), 1);
        const QString text = prompts.messages().first().text;
        // The message has to name the file, call it damaged and point at the fault, so that a user
        // can tell which project is meant and where it breaks.
        QVERIFY2(text.contains(QStringLiteral("Damaged.Ovd"))
                && text.contains(QStringLiteral("damaged")) && text.contains(fault),
            qPrintable(text));
        // Only visibility is checked, so a form created before the damage was met is allowed as
        // long as it is not on screen.
        QVERIFY(!Forms::main()->isVisible());
    }

    void buttonsAndListsSpeakToAssistiveTechnology()
    {
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        ScriptedPrompts prompts;
        QCOMPARE(start({fixture.write(m_dir.path(), QStringLiteral("A11y.Ovd"))}),
            Module1::Start::Running);
        frmMain *form = Forms::main();
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);

        // The search goes through all levels of children, so buttons inside nested controls count
        // too. A button added to the form changes this number.
        const QList<PictureButton *> buttons = form->findChildren<PictureButton *>();
        QCOMPARE(buttons.size(), 9); // eight on the bar, play/pause on the music control
        for (PictureButton *b : buttons) {
            // Qt keeps the interface in its own cache and owns it, so it is not deleted here.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
            QVERIFY(iface);
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY(!b->toolTip().isEmpty());
            // The name spoken for a picture button is its tool tip, so a button without one would
            // be announced without a name; hence the check for an empty tip first.
            QCOMPARE(iface->text(QAccessible::Name), b->toolTip());
            QVERIFY(iface->actionInterface());
            if (b->isEnabled()) // the music button waits for music
                QVERIFY(iface->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction()));
        }

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(form->List1);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        // The list exposes one child per page, and the first one carries the title of the
        // fixture's first page.
        QCOMPARE(list->childCount(), 3);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Source"));

        QAccessibleInterface *title = QAccessible::queryAccessibleInterface(form->LabelCaption);
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Nile"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form->ComAutoRead)->text(QAccessible::Name),
            QStringLiteral("Auto Read"));
    }

    void hostileNamesReadNothingOutside_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("page"); // the one page's file name
        QTest::addColumn<QString>("special"); // what the page file is made: link, fifo
        QTest::addColumn<bool>("agentRefused");
        QTest::newRow("agent climbing out") << "../../etc/Orvi.Agent"
                                            << "p1.htm"
                                            << "" << true;
        // This path points right into the application folder and is refused all the same: being
        // absolute is enough.
        QTest::newRow("agent absolute") << ORVANTA_TEST_APP_DIR "/Orvi.Agent"
                                        << "p1.htm"
                                        << "" << true;
        // The page rows leave the agent empty and expect no message, so a page problem cannot be
        // hidden by an agent refusal.
        QTest::newRow("page climbing out") << ""
                                           << "../../etc/hostname"
                                           << "" << false;
        QTest::newRow("page absolute") << ""
                                       << "/etc/hostname"
                                       << "" << false;
        QTest::newRow("page is a fifo") << ""
                                        << "fifo.htm"
                                        << "fifo" << false;
        QTest::newRow("page links out") << ""
                                        << "leaving.htm"
                                        << "link" << false;
        QTest::newRow("page links to a device") << ""
                                                << "zero.htm"
                                                << "device" << false;
    }

    void hostileNamesReadNothingOutside()
    {
        QFETCH(QString, agent);
        QFETCH(QString, page);
        QFETCH(QString, special);
        QFETCH(bool, agentRefused);
        ProjectFixture fixture;
        fixture.agentFile = agent;
        fixture.pages = {{QStringLiteral("Hostile"), page}};
        const QString path = fixture.write(m_dir.path(), QStringLiteral("Hostile.Ovd"));
        // Comes after fixture.write(), which yields the path that the data folder is derived from.
        // The special entry is put where the player will look for the page.
        QVERIFY(makeHostileEntry(DataFolder::forProject(path) + page, special));

        ScriptedPrompts prompts;
        QCOMPARE(start({path}), Module1::Start::Running);
        frmMain *form = Forms::main();
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        // The project file stays open beyond start(), so its closing is awaited separately. A
        // start stuck on a bad entry would time out here.
        QTRY_VERIFY_WITH_TIMEOUT(!Module1::projectFile().isOpen(), 10000);
        // A refused agent is reported once and its window stays hidden, yet the show itself runs.
        // These rows use an ordinary page name, so the page check below is not for them.
        if (agentRefused) {
            QCOMPARE(prompts.messages().size(), 1);
            QVERIFY2(prompts.messages().first().text.contains(
                         QStringLiteral("is not a file of the application folder")),
                qPrintable(prompts.messages().first().text));
            QVERIFY(AgentWindow::get()->isHidden());
            return;
        }
        QCOMPARE(prompts.messages().size(), 0);

        // The page counts as missing: the view goes blank and reads nothing.
        form->List1->setCurrentRow(0);
        // Selecting a row loads the page asynchronously, so the address is polled and not read
        // once.
        QTRY_COMPARE(form->WB->url(), QUrl(QStringLiteral("about:blank")));
        QCOMPARE(form->WB->plainText(), QString());
    }

    // A page's companion folder is read only where it lies inside the data
    // folder; a data folder that is a link is the folder it leads to.
    void companionLinksLeadNowhere_data()
    {
        QTest::addColumn<QString>("companion"); // as makeCompanion makes it
        // Tells whether content from the companion folder should appear within the page.
        QTest::addColumn<bool>("framed");
        QTest::newRow("a folder of its own") << "folder" << true;
        QTest::newRow("a link out of the data folder") << "link out" << false;
        QTest::newRow("an absolute link") << "absolute link" << false;
        QTest::newRow("the data folder is a link") << "linked data folder" << true;
    }

    void companionLinksLeadNowhere()
    {
        QFETCH(QString, companion);
        QFETCH(bool, framed);
        // A folder of its own for each row, so that "private" lies beside the data folder and
        // outside it, and links made for one row cannot affect the next.
        QTemporaryDir dir;
        ProjectFixture fixture;
        fixture.pages = {{QStringLiteral("Linked"), QStringLiteral("x.htm")}};
        const QString path = fixture.write(dir.path(), QStringLiteral("Linked.Ovd"));
        QVERIFY(makeCompanion(
            DataFolder::forProject(path), dir.filePath(QStringLiteral("private")), companion));

        ScriptedPrompts prompts;
        QCOMPARE(start({path}), Module1::Start::Running);
        frmMain *form = Forms::main();
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        form->List1->setCurrentRow(0);
        // DONE has to be awaited before FRAMED is judged. In the rows that expect no framed
        // content, a page that had not loaded yet would otherwise pass.
        QTRY_VERIFY_WITH_TIMEOUT(form->WB->plainText().contains(QStringLiteral("DONE")), 10000);
        QCOMPARE(form->WB->plainText().contains(QStringLiteral("FRAMED")), framed);
        QCOMPARE(prompts.messages().size(), 0);
    }

    void tenThousandPagesAreListed()
    {
        ProjectFixture fixture;
        // Counts from 1, giving p1.htm to p10000.htm. The total stays below the limit of 32767
        // that the damaged-project test names.
        for (int i = 1; i <= 10000; ++i)
            fixture.pages.append(
                {QStringLiteral("Page %1").arg(i), QStringLiteral("p%1.htm").arg(i)});
        ScriptedPrompts prompts;
        QCOMPARE(start({fixture.write(m_dir.path(), QStringLiteral("Many.Ovd"))}),
            Module1::Start::Running);
        QCOMPARE(Forms::main()->List1->count(), 10000);
        QCOMPARE(Forms::main()->List2.count(), 10000);
        QCOMPARE(prompts.messages().size(), 0);
    }

    void hiddenFileNamesStayOutOfTheAccessibilityTree()
    {
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        ScriptedPrompts prompts;
        QCOMPARE(start({fixture.write(m_dir.path(), QStringLiteral("Tree.Ovd"))}),
            Module1::Start::Running);
        frmMain *form = Forms::main();
        QTRY_COMPARE_WITH_TIMEOUT(form->AnimPhase, 2, 10000);
        // Every list a screen reader meets is shown, and no item names a page file.
        QList<QAccessibleInterface *> pending {QAccessible::queryAccessibleInterface(form)};
        int lists = 0;
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeLast();
            if (node->role() == QAccessible::List) {
                ++lists;
                // A hidden list would still be offered to a screen reader if it were in the tree,
                // so visibility is checked for each list found.
                QVERIFY(!node->state().invisible);
            }
            QVERIFY(!node->text(QAccessible::Name).endsWith(QStringLiteral(".htm")));
            for (int i = 0; i < node->childCount(); ++i)
                pending.append(node->child(i));
        }
        // Guards the walk in both directions: 0 would mean that the tree was never really entered,
        // 2 that the list of file names had slipped in.
        QCOMPARE(lists, 1); // the page titles
    }

    void secondInstanceEndsSilently()
    {
        if (SoundOutputs::count() == 0)
            QSKIP("needs the sound server that ./test starts");
        QTemporaryDir runtime;
        // Set before the lock is taken, so that this process and the child look in the same
        // private runtime folder and a player running on the desktop plays no part.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // Uses the player's real lock name, not m_lockName, since the child has to find this very
        // lock taken.
        InstanceLock first(QStringLiteral("Orvaplay"));
        QVERIFY(!first.anotherInstanceRuns());

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        second.setProcessEnvironment(env);
        // A missing project: were the instance test skipped, "File Not Found" would wait forever.
        second.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"),
            {m_dir.filePath(QStringLiteral("none.Ovd"))});
        QVERIFY(second.waitForStarted());
        // The result is kept and checked only after the kill, because a failing QVERIFY would
        // return at once with the child still running.
        const bool ended = second.waitForFinished(30000);
        if (!ended)
            second.kill();
        QVERIFY(ended);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // Giving way to a running player counts as success, whereas a missing display ends with
        // code 1.
        QCOMPARE(second.exitCode(), 0);
    }

    // Without a display the player says so and ends as for any error.
    void withoutADisplayTellsSo_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("no display named") << QString();
        QTest::newRow("a display that is not there") << QStringLiteral(":987");
    }

    void withoutADisplayTellsSo()
    {
        QFETCH(QString, display);
        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables are removed first, so the child cannot fall back on the display that the
        // test itself may be using.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Overrides any platform inherited from the test run; on one that needs no screen, the
        // child would start normally.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        player.setProcessEnvironment(env);
        player.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"),
            {m_dir.filePath(QStringLiteral("none.Ovd"))});
        // The project does not exist either, so a player that got past the display check would
        // stop at its "File Not Found" box and run into this timeout.
        QVERIFY(player.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(player.readAllStandardError());
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        // Code 1 with a normal exit means the player ended by its own decision; an abort inside Qt
        // would show up as a crash.
        QCOMPARE(player.exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("Orvaplay needs a display")), qPrintable(said));
    }
};

ORVANTA_TEST_MAIN(tst_StartPlayer)
#include "tst_startplayer.moc"

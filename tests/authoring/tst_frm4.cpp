// Step 4 and the round trip through a project file: the build's checks and
// messages, the records it writes, and a project opened again for editing.
#include "AgentWindow.h"
#include "AppFolder.h"
#include "ColourNumber.h"
#include "DataFolder.h"
#include "FixtureFile.h"
#include "FrmAgent.h"
#include "PageView.h"
#include "PictureButton.h"
#include "ProjectDocument.h"
#include "ProjectFixture.h"
#include "SpeechControl.h"
#include "TestMain.h"
#include "WizardSession.h"
#include "authoring/CommonDialog.h"
#include "authoring/Forms.h"
#include "authoring/Module1.h"
#include "authoring/ProjectStep.h"
#include "authoring/RecentProjects.h"
#include "authoring/VoiceList.h"
#include "authoring/frm1.h"
#include "authoring/frm2.h"
#include "authoring/frm3.h"
#include "authoring/frm4.h"
#include "authoring/frmStart.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ToneFile.h"

namespace {

// Links to folders below the start are not followed, because the iterator is given no
// FollowSymlinks flag, and hidden files are left out. A folder that does not exist gives an empty
// list, so tests that expect nothing to be made check for the folder itself.
QStringList filesBelow(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorting lets the result be compared with a literal list,
    // which must then be written in the same order.
    names.sort();
    return names;
}

// A project with every record set; tests change what they test.
ProjectFixture everyRecord()
{
    // The titles and the four colours are not set here, so they keep the values ProjectFixture
    // starts with. The voice is a text holding a voice number, not a row of the voice list.
    ProjectFixture doc;
    doc.welcomePage = QStringLiteral("w.htm");
    doc.startVideo = QStringLiteral("v.ogv");
    doc.music = QStringLiteral("m.ogg");
    doc.backgroundPicture = QStringLiteral("p.png");
    doc.agentFile = QStringLiteral("Orvi.Agent");
    doc.voice = QStringLiteral("2");
    doc.speed = 130;
    doc.pages = {{"First", "one.htm"}, {"Second", "two.txt"}};
    return doc;
}

// Each record on a line of its own, so a difference reads plainly.
QStringList records(const ProjectDocument &doc)
{
    // The order is the numbering: the line number is the position plus one. So the welcome page is
    // record 3, the start video 4, the music 5 and the picture 6, the same numbers the steps
    // report for their files. Inserting a value in the middle would shift the numbers after it.
    const QStringList values {doc.title, doc.secondTitle, doc.welcomePage, doc.startVideo,
        doc.music, doc.backgroundPicture, QString::number(doc.titleColour),
        QString::number(doc.shadowColour), QString::number(doc.secondTitleColour),
        QString::number(doc.backgroundColour), doc.agentFile, doc.voice,
        QString::number(doc.speed)};
    QStringList lines;
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << QStringLiteral("%1 %2").arg(i + 1).arg(values.at(i));
    // Pages follow as pairs of title and file, numbered by ProjectRecord rather than by position.
    // A page too many or too few gives lists of different length, so a comparison of two documents
    // also catches that.
    for (int k = 0; k < doc.pages.size(); ++k) {
        lines << QStringLiteral("%1 %2").arg(ProjectRecord::pageTitle(k)).arg(doc.pages.at(k).title)
              << QStringLiteral("%1 %2")
                     .arg(ProjectRecord::pageFile(k))
                     .arg(doc.pages.at(k).fileName);
    }
    return lines;
}

} // namespace

// Lets a whole document be a column of a data table and be read back with QFETCH. It must stand
// outside any namespace and before the class that uses it.
Q_DECLARE_METATYPE(ProjectDocument)

class tst_Frm4 : public QObject
{
    Q_OBJECT

private:
    // Replaced before each test and each data row, so files of one row are not seen by the next.
    // QTemporaryDir deletes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the wizard for one test. Its prompts are a script and a log: a test queues the files
    // and answers that the coming dialogs will take, in order, and reads afterwards which dialogs
    // were shown. It is declared after the folder, so it is destroyed first.
    std::unique_ptr<WizardSession> m_session;

    // Gives a path inside the test's folder without making anything there. Folders have to be made
    // by whoever writes to the path.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Starts a session and goes on to a new project. Tests that open a stored project start the
    // session themselves instead and press Edit, so that the steps are filled from the file.
    bool openWizard()
    {
        m_session = std::make_unique<WizardSession>();
        if (!m_session->start())
            return false;
        Forms::start()->ComCrate_Click();
        return true;
    }

    // Steps 1 to 3 filled as a user would: titles, agent, a picture, two pages.
    void fillSteps()
    {
        frm1 *step1 = Forms::step1();
        step1->Text1->setText(QStringLiteral("The Nile"));
        step1->Text2->setText(QStringLiteral("Class 5B"));
        writeFixtureFile(path("src/welcome.htm"), "<h1>Welcome</h1>");
        // A companion folder beside the welcome page. None of the boxes names it, yet a build has
        // to bring it along, which the file lists in the build tests check.
        writeFixtureFile(path("src/welcome_files/logo.png"), "logo");
        step1->Text3->setText(path("src/welcome.htm"));
        // This takes a row counted from 0, while the project stores a voice number counted from 1.
        // Row 1 is therefore read back as voice "2".
        step1->selectVoice(1);
        step1->selectAgent(0);
        step1->HSpeed->setValue(130);
        frm2 *step2 = Forms::step2();
        QImage sky(4, 3, QImage::Format_RGB32);
        sky.fill(Qt::cyan);
        // QImage::save does not make missing folders, so the folder has to exist before the
        // picture is saved.
        QDir().mkpath(path("src"));
        QVERIFY(sky.save(path("src/sky.jpg"), "JPG"));
        step2->Text3->setText(path("src/sky.jpg"));
        // Colour 3 is the background colour, and this is the one colour changed here. The build
        // test expects this value for the background and the step's starting values for the title
        // and its shadow.
        step2->setColour(3, QColor(1, 2, 3));
        writeFixtureFile(path("src/one.htm"), "one");
        // The second page comes from another folder than the first, so a build has to gather files
        // from several places into one data folder.
        writeFixtureFile(path("other/two.txt"), "two");
        frm3 *step3 = Forms::step3();
        step3->appendPage(QStringLiteral("First"), path("src/one.htm"), QStringLiteral("one.htm"));
        step3->appendPage(
            QStringLiteral("Second"), path("other/two.txt"), QStringLiteral("two.txt"));
        // Setting the text is enough to make step 4 work out its target folder and data folder.
        // The path need not exist for that, but Finish refuses a target folder that is missing,
        // hence the folder made next.
        Forms::step4()->Text1->setText(path("shows/Nile.Ovd"));
        QDir().mkpath(path("shows"));
    }

private slots:
    // Qt Test runs this before each test function and again for each data row. The previous
    // temporary folder is removed here, when the pointer is replaced.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // Runs once, before the first init. The application folder is set before a session starts,
    // because the agents offered in step 1 come from there.
    void initTestCase() { AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR)); }

    // Also runs when a test has failed or was skipped. It closes the wizard while the temporary
    // folder still exists, as init does not replace that folder until the next row.
    void cleanup() { m_session.reset(); }

    void fileNameGivesTheDataFolder_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("dataFolder");
        QTest::newRow("usual") << "/shows/Nile.Ovd"
                               << "Nile.Ovd"
                               << "/shows/Nile_Data/";
        // The name is cut at its last dot, not its first, so "my.show.Ovd" keeps "my.show". The
        // dot in the folder "a.b" plays no part.
        QTest::newRow("dots in the name") << "/a.b/my.show.Ovd"
                                          << "my.show.Ovd"
                                          << "/a.b/my.show_Data/";
        // Without a dot the name loses its last letter: "Nile" gives "Nil_Data". The expected
        // value records this, and the readers must derive the same folder or they would not find
        // the files.
        QTest::newRow("no extension") << "/shows/Nile"
                                      << "Nile"
                                      << "/shows/Nil_Data/";
    }

    void fileNameGivesTheDataFolder()
    {
        QFETCH(QString, project);
        QFETCH(QString, fileName);
        QFETCH(QString, dataFolder);
        QVERIFY(openWizard());
        frm4 *step = Forms::step4();
        step->Text1->setText(project);
        QCOMPARE(step->ProjectFileName, fileName);
        // The target folder is the path without the file name and keeps its final slash. For
        // "/shows/Nile.Ovd" the 15 characters less the 8 of the name leave "/shows/".
        QCOMPARE(step->TargetFolder, project.left(project.size() - fileName.size()));
        QCOMPARE(step->Text2->text(), dataFolder);
        // The same folder the readers find.
        QCOMPARE(step->Text2->text(), DataFolder::forProject(project));
    }

    void browseOffersTheChosenFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("with the extension") << "/shows/New show.Ovd"
                                            << "/shows/New show.Ovd";
        // Edit and Run list *.Ovd only, and the data folder would lose a letter.
        QTest::newRow("no extension gets one") << "/shows/Science Fair"
                                               << "/shows/Science Fair.Ovd";
        // The extension is looked for in the file name alone. A search through the whole path
        // would take the dot of "my.shows" for one and add nothing.
        QTest::newRow("a dot in the folder only") << "/my.shows/Science Fair"
                                                  << "/my.shows/Science Fair.Ovd";
        // A dot with nothing after it counts as no extension, and it is not doubled: "Fair."
        // becomes "Fair.Ovd", not "Fair..Ovd".
        QTest::newRow("an ending dot") << "/shows/Fair."
                                       << "/shows/Fair.Ovd";
        QTest::newRow("another extension is kept") << "/shows/Fair.v2"
                                                   << "/shows/Fair.v2";
    }

    void browseOffersTheChosenFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(openWizard());
        frm4 *step = Forms::step4();
        step->Text1->setText(QStringLiteral("/shows/Old.Ovd"));
        // Each Browse takes one entry: the first is a cancelled dialog, the second the path
        // chosen. Both are queued before the first click because a click runs its dialog to the
        // end.
        m_session->prompts.files << std::nullopt << typed;
        QTest::mouseClick(step->ComBrowse, Qt::LeftButton);
        // A cancelled dialog must leave the box as it was, not clear it. The next dialog then
        // still starts from the old file.
        QCOMPARE(step->Text1->text(), QStringLiteral("/shows/Old.Ovd"));
        QTest::mouseClick(step->ComBrowse, Qt::LeftButton);
        QCOMPARE(m_session->prompts.shown.size(), 2);
        // The request of the first dialog is checked, when the box held the old project. This
        // shows that a path already entered is offered again as the starting name.
        const auto asked = m_session->prompts.shown.first();
        QCOMPARE(asked.kind, QStringLiteral("save"));
        QCOMPARE(asked.request.fileName, QStringLiteral("/shows/Old.Ovd"));
        QCOMPARE(asked.request.filter, QStringLiteral("Orvanta File (*.Ovd)|*.Ovd"));
        QCOMPARE(asked.request.defaultSuffix, QStringLiteral("Ovd"));
        QVERIFY(asked.request.flags & 2); // asks before overwriting
        QCOMPARE(step->Text1->text(), kept);
        QCOMPARE(step->Text2->text(), DataFolder::forProject(kept));
    }

    void saveSuggestsTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("earlier"); // a project was built or opened before
        QTest::addColumn<QString>("name"); // "@" stands for the earlier project's folder
        QTest::newRow("beside the last project") << "The Nile" << true << "@/The Nile.Ovd";
        QTest::newRow("no project yet") << "The Nile" << false << "~/The Nile.Ovd";
        // Each run of unusable characters and spaces ends as one space, with none left at the
        // ends. So ": " and "/" each leave a single space, while the angle brackets around "new"
        // vanish next to a space or the end.
        QTest::newRow("what a file name cannot hold")
            << "Rocks: 1/2 <new>" << false << "~/Rocks 1 2 new.Ovd";
        // Without a title there is no name to offer, so the dialog is given just the folder to
        // open in. In the other rows the folder is part of the offered name.
        QTest::newRow("no title: only the folder") << "" << true << "";
    }

    // A new project's save dialog offers its title as the name, in the folder of
    // the last project.
    void saveSuggestsTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, earlier);
        QFETCH(QString, name);
        QVERIFY(openWizard());
        const QString folder = path("earlier");
        // The file's content does not matter here, as the suggestion takes just the folder from
        // the last project. The title is set afterwards, in step 1, as a user would type it.
        if (earlier)
            RecentProjects::add(writeFixtureFile(folder + QStringLiteral("/Old.Ovd"), "x"));
        Forms::step1()->Text1->setText(title);
        frm4 *step = Forms::step4();
        // No file is queued, so the dialog ends as cancelled and just its request is left to look
        // at.
        QTest::mouseClick(step->ComBrowse, Qt::LeftButton); // cancelled
        QCOMPARE(m_session->prompts.shown.size(), 1);
        const FileDialogRequest asked = m_session->prompts.shown.first().request;
        // Without an earlier project: the documents folder, else the home folder.
        const QString documents
            = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        // The two signs are replaced in place, so from here on name holds the real path. An empty
        // name stays empty, which is why the next line can still use it to tell the row without a
        // title.
        QCOMPARE(asked.fileName, name.replace(u'@', folder).replace(u'~', first));
        QCOMPARE(asked.folder, name.isEmpty() ? folder : QString());
        QCOMPARE(step->Text1->text(), QString());
    }

    void finishWithoutAFileAsksForOne()
    {
        QVERIFY(openWizard());
        frm4 *step = Forms::step4();
        step->show();
        QTest::mouseClick(step->ComFinish, Qt::LeftButton);
        QCOMPARE(m_session->prompts.messages().size(), 1);
        QCOMPARE(
            m_session->prompts.messages().first().text, QStringLiteral("Please Select a File"));
        // This asks the step for its own focus widget, which is known even when the window is not
        // the active one. Asking the application would depend on the window system having
        // activated the window.
        QCOMPARE(step->focusWidget(), step->Text1);
    }

    // Finish, like step 2's Next, refuses a file the player cannot use there.
    void finishRefusesAPageAsTheVideo()
    {
        QVERIFY(openWizard());
        fillSteps();
        // The page exists, so the check for missing files passes it. What is refused is the kind
        // of file, and that has to happen at Finish too because a path can be put in the box
        // without step 2's Next being pressed.
        Forms::step2()->Text1->setText(writeFixtureFile(path("src/intro.html"), "<p>Hi</p>"));
        Forms::step4()->show();
        Forms::step4()->ComFinish_Click();

        const auto shown = m_session->prompts.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("intro.html is not a video"));
        QVERIFY(Forms::step2()->isVisible());
        QVERIFY(Forms::step4()->isHidden());
        // The application's focus changes once the window system has activated step 2, which takes
        // a moment, so this waits instead of comparing at once.
        QTRY_COMPARE(QApplication::focusWidget(), Forms::step2()->Text1);
        QVERIFY(!QFileInfo::exists(path("shows/Nile_Data")));
    }

    void missingFileSendsTheUserToItsStep_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("step");
        QTest::newRow("welcome page") << "welcome" << 1;
        QTest::newRow("background picture") << "picture" << 2;
        QTest::newRow("second page") << "page" << 3;
    }

    void missingFileSendsTheUserToItsStep()
    {
        QFETCH(QString, missing);
        QFETCH(int, step);
        QVERIFY(openWizard());
        fillSteps();
        // The file is removed after the steps have accepted it, as when a user moves it while the
        // wizard is open. Anything but "welcome" and "picture" means the second page.
        const QString gone = missing == u"welcome" ? path("src/welcome.htm")
            : missing == u"picture"                ? path("src/sky.jpg")
                                                   : path("other/two.txt");
        QVERIFY(QFile::remove(gone));
        Forms::step4()->show();
        Forms::step4()->ComFinish_Click();

        const auto shown = m_session->prompts.messages();
        // One missing file gives one message and ends the build. The player question does not
        // follow.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text,
            QStringLiteral("The file\r\n") + gone + QStringLiteral("\r\nNot found"));
        QCOMPARE(shown.first().title, QStringLiteral("File not found"));
        QCOMPARE(shown.first().icon, Prompts::Icon::Critical);
        QVERIFY(Forms::step(step)->isVisible());
        QVERIFY(Forms::step4()->isHidden());
        // Step 3 must also select the page at fault. Rows count from 0, so the second page is row
        // 1.
        if (step == 3)
            QCOMPARE(Forms::step3()->List1->currentRow(), 1);
        // The missing file is found before anything is made. A data folder left here would mean
        // that copying had begun too early.
        QVERIFY(!QFileInfo::exists(path("shows/Nile_Data")));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("in the application folder")
            << "appfolder"
            << "Can't Copy files to the Temp Folder.. Please select another folder"
            << "Can't Copy Files";
        QTest::newRow("folder gone") << "gone"
                                     << "The folder you select not exsist"
                                     << "Cant't find Target folder";
    }

    void refusals()
    {
        QFETCH(QString, why);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QVERIFY(openWizard());
        fillSteps();
        frm4 *step = Forms::step4();
        // The name is added without a slash, so the folder's path is taken to end in one. The
        // other row uses a folder that no test makes.
        if (why == u"appfolder")
            step->Text1->setText(Module1::AppFolder() + QStringLiteral("Nile.Ovd"));
        else
            step->Text1->setText(path("nowhere/Nile.Ovd"));
        step->show();
        step->ComFinish_Click();
        const auto shown = m_session->prompts.messages();
        QCOMPARE(shown.size(), 1);
        // The text has to contain the expected words rather than equal them, so the message may
        // say more around them. The title and the icon are compared exactly.
        QVERIFY2(shown.first().text.contains(message), qPrintable(shown.first().text));
        QCOMPARE(shown.first().title, title);
        QCOMPARE(shown.first().icon, Prompts::Icon::Critical);
        // Nothing copied, the step still usable.
        QVERIFY(step->isVisible() && step->isEnabled());
        QVERIFY(!QFileInfo::exists(path("shows/Nile_Data")));
        // The refused build must leave nothing in the application folder either, since that is
        // where one of the rows points.
        QVERIFY(!QFileInfo::exists(Module1::AppFolder() + QStringLiteral("Nile_Data")));
        // Hidden entries are listed too, so a working folder or temporary file left behind under a
        // hidden name would also fail the test.
        QCOMPARE(
            QDir(path("shows")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    void textsThatCannotBeStoredAreListedAtOnce_data()
    {
        QTest::addColumn<QStringList>("bad"); // fields given a text the file cannot hold
        QTest::addColumn<QString>("step"); // where the user is taken
        QTest::addColumn<QString>("focus"); // the control that takes the keyboard there
        QTest::newRow("project title") << QStringList {"title"} << "frm1"
                                       << "Project title";
        // With faults in two steps the user is taken to the first one: step 1's second title comes
        // before the page title in step 3.
        QTest::newRow("second title and a page") << QStringList {"second", "page title"} << "frm1"
                                                 << "Second title";
        QTest::newRow("music file name") << QStringList {"music"} << "frm2"
                                         << "Background music";
        QTest::newRow("page title, long") << QStringList {"page title"} << "frm3"
                                          << "Page title";
        QTest::newRow("page file name") << QStringList {"page file"} << "frm3"
                                        << "Pages";
        QTest::newRow("everything")
            << QStringList {"title", "second", "music", "page title", "page file"} << "frm1"
            << "Project title";
    }

    void textsThatCannotBeStoredAreListedAtOnce()
    {
        QFETCH(QStringList, bad);
        QFETCH(QString, step);
        QFETCH(QString, focus);
        QVERIFY(openWizard());
        fillSteps();
        // Filled in the order of the records: titles, music, then pages. The message lines are
        // compared by position, so a new case has to be put in at its record's place.
        QStringList expected;
        if (bad.contains(u"title")) {
            Forms::step1()->Text1->setText(QStringLiteral("Nile \u03A9"));
            expected << "The project title holds a character that cannot be stored: \u03A9";
        }
        if (bad.contains(u"second")) {
            // This character cannot be seen on screen, so the message is expected to give its
            // code. The other characters are shown as themselves.
            Forms::step1()->Text2->setText(QStringLiteral("Class\uFEFF5B"));
            expected << "The second title holds a character that cannot be stored: U+FEFF";
        }
        if (bad.contains(u"music")) {
            // A wave file's header, so it is music by its content.
            writeFixtureFile(path("src/\u266B.wav"),
                QByteArray::fromHex("524946462400000057415645666d74201000000001000100401f0000"
                                    "803e00000200100064617461"
                                    "00000000"));
            Forms::step2()->Text2->setText(path("src/\u266B.wav"));
            expected << "The file name of the background music holds a character that cannot be "
                        "stored: \u266B";
        }
        frm3 *step3 = Forms::step3();
        if (bad.contains(u"page title")) {
            // The fault here is length, not a character: 125 plain letters are more than a page
            // title can take. Row 1 is page 2, and the message counts pages from 1.
            step3->List1->item(1)->setText(QString(125, u'x'));
            expected << "The title of page 2 is too long to be stored";
        }
        if (bad.contains(u"page file")) {
            writeFixtureFile(path("src/\u0394.htm"), "delta");
            // Added behind the two pages of fillSteps, this is page 3 in the message and row 2 in
            // the list.
            step3->appendPage(
                QStringLiteral("Delta"), path("src/\u0394.htm"), QStringLiteral("\u0394.htm"));
            expected << "The file name of page 3 holds a character that cannot be stored: \u0394";
        }
        frm4 *step4 = Forms::step4();
        step4->show();
        step4->ComFinish_Click();

        const auto shown = m_session->prompts.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, Prompts::Icon::Critical);
        const QStringList lines = shown.first().text.split(QStringLiteral("\r\n"));
        // The first line of the message is a heading, so there is one line more than there are
        // faults, and fault i stands on line i + 1. A single message has to carry them all, so the
        // user need not press Finish once per fault.
        QCOMPARE(lines.size(), expected.size() + 1);
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(lines.at(i + 1).startsWith(expected.at(i)), qPrintable(lines.at(i + 1)));
        QVERIFY(step4->isHidden());
        // The last character of the step's name is its number, so "frm2" gives step 2.
        QWidget *shownStep = Forms::step(step.back().digitValue());
        QVERIFY(shownStep->isVisible());
        // Checked before the next line uses the pointer, so a step without focus fails the test
        // instead of crashing it.
        QVERIFY(shownStep->focusWidget());
        QCOMPARE(shownStep->focusWidget()->accessibleName(), focus);
        // The row of the first page at fault is selected. If both pages are bad the long title in
        // row 1 comes before the file name in row 2.
        if (step == u"frm3")
            QCOMPARE(step3->selectedRow(), bad.contains(u"page title") ? 1 : 2);
        // Nothing was made.
        QCOMPARE(
            QDir(path("shows")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    void buildWritesTheProjectAndOffersToRunIt()
    {
        QVERIFY(openWizard());
        fillSteps();
        frm4 *step = Forms::step4();
        step->show();
        // Queued before the click, because the question is asked while the click is still being
        // handled.
        m_session->prompts.answers << Prompts::Answer::Yes;
        QTest::mouseClick(step->ComFinish, Qt::LeftButton);

        const auto shown = m_session->prompts.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text,
            QStringLiteral("Your project was saved successfully. Do you want to run it now?"));
        QCOMPARE(m_session->playerStarts.size(), 1);
        // The project's path is the last argument given to the player. Nothing is really started:
        // the session records the call.
        QCOMPARE(m_session->playerStarts.first().last(), path("shows/Nile.Ovd"));
        QVERIFY(Forms::start()->isVisible());
        // After a build the steps are gone, not just hidden. The next project therefore gets new
        // steps and inherits nothing from the fields of this one.
        for (int n = 1; n <= 4; ++n)
            QVERIFY(!Forms::stepExists(n));

        // The file is read back with the reader itself, so this checks writing and reading
        // together, from the fields filled by fillSteps to the records.
        ProjectDocument doc;
        QVERIFY2(doc.read(path("shows/Nile.Ovd")), qPrintable(doc.errorString()));
        QCOMPARE(doc.title, QStringLiteral("The Nile"));
        QCOMPARE(doc.secondTitle, QStringLiteral("Class 5B"));
        QCOMPARE(doc.welcomePage, QStringLiteral("welcome.htm"));
        // No video was chosen, so its record is empty instead of holding a path or the name of a
        // folder.
        QCOMPARE(doc.startVideo, QString());
        QCOMPARE(doc.backgroundPicture, QStringLiteral("sky.jpg"));
        QCOMPARE(doc.titleColour, 0); // the step's first colours
        QCOMPARE(doc.shadowColour, ColourNumber::fromColour(QColor(128, 128, 0)));
        QCOMPARE(doc.backgroundColour, ColourNumber::fromColour(QColor(1, 2, 3)));
        QCOMPARE(doc.agentFile, QStringLiteral("Orvi.Agent"));
        QCOMPARE(doc.voice, QStringLiteral("2"));
        QCOMPARE(doc.speed, 130.0);
        const ProjectPageList pages {{"First", "one.htm"}, {"Second", "two.txt"}};
        QCOMPARE(doc.pages, pages);
        QCOMPARE(RecentProjects::paths(), QStringList {path("shows/Nile.Ovd")});
        // Files from "src" and "other" lie side by side in the data folder, while the companion
        // keeps its own folder. The records above hold bare names for this reason: they are read
        // relative to the data folder.
        QCOMPARE(filesBelow(path("shows/Nile_Data")),
            QStringList(
                {"one.htm", "sky.jpg", "two.txt", "welcome.htm", "welcome_files/logo.png"}));
    }

    // What a page uses from outside its folder is named at Finish; the teacher
    // goes on without it, or back to the page.
    void filesLeftOutAreNamedAtFinish_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("go on") << true;
        QTest::newRow("go back") << false;
    }

    void filesLeftOutAreNamedAtFinish()
    {
        QFETCH(bool, goOn);
        QVERIFY(openWizard());
        fillSteps();
        // Replaces the page of fillSteps with one that uses two pictures. The first lies beside
        // the page and can be copied. The second lies one folder up and would be out of reach from
        // the data folder.
        writeFixtureFile(path("src/one.htm"), "<img src=\"cells.png\"><img src=\"../logo.png\">");
        writeFixtureFile(path("src/cells.png"), "cells");
        writeFixtureFile(path("logo.png"), "logo");
        frm4 *step = Forms::step4();
        step->show();
        // The first answer goes to the question about files left out, the second to the question
        // about running the project. With "go back" the second question never comes and its answer
        // stays unused.
        m_session->prompts.answers << (goOn ? Prompts::Answer::Yes : Prompts::Answer::No)
                                   << Prompts::Answer::No;
        QTest::mouseClick(step->ComFinish, Qt::LeftButton);

        const auto shown = m_session->prompts.messages();
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.first().text.contains(QStringLiteral(
                     "one.htm uses ../logo.png, which is outside the page's folder and is not "
                     "copied.")),
            qPrintable(shown.first().text));
        // The message must not name what will be copied, or the teacher could not tell which file
        // is the problem.
        QVERIFY(!shown.first().text.contains(QStringLiteral("cells.png")));
        if (goOn) {
            QCOMPARE(shown.size(), 2);
            QCOMPARE(filesBelow(path("shows/Nile_Data")),
                QStringList({"cells.png", "one.htm", "sky.jpg", "two.txt", "welcome.htm",
                    "welcome_files/logo.png"}));
        } else {
            QCOMPARE(shown.size(), 1);
            // Going back has to happen before anything is written, so neither the project file nor
            // its data folder may exist.
            QVERIFY(!QFileInfo::exists(path("shows/Nile.Ovd")));
            QVERIFY(!QFileInfo::exists(path("shows/Nile_Data")));
            QVERIFY(Forms::step3()->isVisible());
            QVERIFY(step->isHidden());
            // Step 3 opens at the page that uses the file, here the first one in row 0.
            QCOMPARE(Forms::step3()->selectedRow(), 0);
        }
    }

    void editPutsEveryRecordBack()
    {
        ProjectFixture fixture;
        fixture.title = QStringLiteral("Delta");
        fixture.welcomePage = QStringLiteral("w.htm");
        fixture.music = QStringLiteral("song.wav");
        fixture.backgroundPicture = QStringLiteral("../outside.jpg"); // crafted: left out
        // The file on disk is spelt "Orvi.Agent", and this is the spelling the step must select
        // and later write back.
        fixture.agentFile = QStringLiteral("ORVI.agent"); // matched ignoring case
        fixture.voice = QStringLiteral("3");
        fixture.speed = 120;
        fixture.pages = ProjectFixture::threePages();
        fixture.pages.append({QStringLiteral("Crafted"), QStringLiteral("../../etc/passwd")});
        const QString project = fixture.write(m_dir->path(), QStringLiteral("Delta.Ovd"));
        // The folder ends in a slash, so a stored name can be appended directly to get the full
        // path expected in the boxes.
        const QString data = DataFolder::forProject(project);

        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        m_session->prompts.files << project;
        QTest::mouseClick(Forms::start()->ComEdit, Qt::LeftButton);

        frm1 *step1 = Forms::step1();
        QVERIFY(step1->isVisible());
        QVERIFY(Forms::start()->isHidden());
        QCOMPARE(step1->Text1->text(), QStringLiteral("Delta"));
        QCOMPARE(step1->Text2->text(), fixture.secondTitle);
        QCOMPARE(step1->Text3->text(), data + QStringLiteral("w.htm"));
        // The list's own spelling is expected, not the one stored in the project.
        QCOMPARE(step1->selectedAgent(), QStringLiteral("Orvi.Agent"));
        // The selection is a row, and voiceNumber turns it into the number a project stores.
        // Comparing the row itself with 3 would be off by one.
        QCOMPARE(step1->List1->voiceNumber(step1->selectedVoice()), 3);
        QCOMPARE(step1->HSpeed->value(), 120);
        QCOMPARE(step1->Text4->text(), QStringLiteral("120"));
        frm2 *step2 = Forms::step2();
        QCOMPARE(step2->Text1->text(), QString());
        QCOMPARE(step2->Text2->text(), data + QStringLiteral("song.wav"));
        // The crafted picture leaves an empty box and no message. The name is dropped, not cut
        // down to "outside.jpg", which could match some other file.
        QCOMPARE(step2->Text3->text(), QString());
        QCOMPARE(ColourNumber::fromColour(step2->colour(0)), fixture.titleColour);
        QCOMPARE(ColourNumber::fromColour(step2->colour(3)), fixture.backgroundColour);
        frm3 *step3 = Forms::step3();
        // Four pages are stored and three arrive, because the crafted one is dropped. The three
        // lists share their rows, so title, path and file name of row 1 must all belong to the
        // same page.
        QCOMPARE(step3->List1->count(), 3);
        QCOMPARE(step3->List1->item(1)->text(), QStringLiteral("Delta"));
        QCOMPARE(step3->List2.text(1), data + QStringLiteral("p2.htm"));
        QCOMPARE(step3->List3.text(1), QStringLiteral("p2.htm"));
        QCOMPARE(Forms::step4()->Text1->text(), project);
        QCOMPARE(Forms::step4()->Text2->text(), data);
        // Nothing spoken, no agent shown while the controls were filled.
        QVERIFY(!AgentWindow::exists() || !AgentWindow::get()->isVisible());
    }

    // Each step takes its records of a project opened for editing and gives them
    // back for the build, with the files it names in build order ("~" is the
    // data folder).
    void eachStepGivesBackWhatItLoaded_data()
    {
        QTest::addColumn<ProjectDocument>("stored");
        QTest::addColumn<QString>("held"); // step 1's welcome page before the project is opened
        QTest::addColumn<ProjectDocument>("expected");
        QTest::addColumn<QStringList>("named");
        const ProjectDocument every = everyRecord();
        ProjectDocument bare = every;
        // Chained assignment empties all four file records at once. With no pages either, a row
        // built on this document isolates the one record it then changes.
        bare.welcomePage = bare.startVideo = bare.music = bare.backgroundPicture = QString();
        bare.pages.clear();
        // The numbers are those of the records: 3 to 6 for the welcome page, video, music and
        // picture, then 22 and 24 for the files of the first two pages. Page files are two apart
        // because a title stands between them.
        QTest::newRow("every record") << every << "" << every
                                      << QStringList {"3 ~w.htm", "4 ~v.ogv", "5 ~m.ogg",
                                             "6 ~p.png", "22 ~one.htm", "24 ~two.txt"};
        QTest::newRow("no files, no pages") << bare << "" << bare << QStringList();
        ProjectDocument kept = bare;
        // The bare file name is what goes into the record, while the list of files keeps the full
        // path the box held. Loading an empty record therefore does not clear a welcome page
        // chosen earlier.
        kept.welcomePage = QStringLiteral("w0.htm");
        QTest::newRow("an empty record leaves its box")
            << bare << "/earlier/w0.htm" << kept << QStringList {"3 /earlier/w0.htm"};

        ProjectDocument stored = bare;
        ProjectDocument expected = bare;
        stored.agentFile = QStringLiteral("orvi.AGENT");
        QTest::newRow("agent named in other letters") << stored << "" << expected << QStringList();
        // An agent that is not in the folder leaves nothing selected, so the record comes back
        // empty and the stored name is lost.
        stored.agentFile = QStringLiteral("Gone.Agent");
        expected.agentFile.clear();
        QTest::newRow("agent not in the folder") << stored << "" << expected << QStringList();

        stored = expected = bare;
        // No voice has this number, so no row can be selected and the voice comes back empty
        // instead of as a nearby number.
        stored.voice = QStringLiteral("100000");
        expected.voice.clear();
        QTest::newRow("voice the machine lacks") << stored << "" << expected << QStringList();
        stored = expected = bare;
        // The speed passes through a scroll bar, which holds whole numbers. 120.6 is rounded to
        // 121, not cut to 120.
        stored.speed = 120.6;
        expected.speed = 121;
        QTest::newRow("speed between whole numbers") << stored << "" << expected << QStringList();

        stored = expected = every;
        stored.welcomePage = QStringLiteral("../w.htm");
        stored.startVideo = QStringLiteral("/etc/hostname");
        // The crafted page is between two good ones, so dropping it must close the gap: the third
        // page moves up to second place and its file is reported as record 24.
        stored.pages = {{"First", "one.htm"}, {"Crafted", "../x.htm"}, {"Third", "three.htm"}};
        expected.welcomePage = expected.startVideo = QString();
        expected.pages = {{"First", "one.htm"}, {"Third", "three.htm"}};
        QTest::newRow("names outside the data folder")
            << stored << "" << expected
            << QStringList {"5 ~m.ogg", "6 ~p.png", "22 ~one.htm", "24 ~three.htm"};
    }

    void eachStepGivesBackWhatItLoaded()
    {
        QFETCH(ProjectDocument, stored);
        QFETCH(QString, held);
        QFETCH(ProjectDocument, expected);
        QFETCH(QStringList, named);
        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        // The folder is not made, and no file is written into it. Loading places the names without
        // looking for the files, so this test needs no more than the path.
        const QString data = path("Nile_Data/");
        if (!held.isEmpty())
            Forms::step1()->Text3->setText(held);
        for (ProjectStep *step : Forms::projectSteps())
            step->load(stored, data);

        // Starts empty, so a record that no step gives back shows up as a difference.
        ProjectDocument filled;
        QStringList files;
        for (const ProjectStep *step : Forms::projectSteps()) {
            step->fill(filled);
            for (const ProjectStep::NamedFile &file : step->namedFiles())
                files << QStringLiteral("%1 %2").arg(file.record).arg(file.path);
        }
        // Compared as numbered lines, so a failure shows which record differs, where comparing two
        // documents would just say that they do.
        QCOMPARE(records(filled), records(expected));
        QCOMPARE(files, named.replaceInStrings(QStringLiteral("~"), data));
        QVERIFY(!AgentWindow::exists() || !AgentWindow::get()->isVisible());
    }

    // Edit places the records in the order the tool has always placed them, each
    // setting running its step's own reaction: titles and welcome page, voice,
    // speed, agent (after the agent list is read again), then step 2's files and
    // step 3's pages.
    void editPlacesTheRecordsInOrder()
    {
        ProjectFixture fixture = everyRecord();
        fixture.speed = 133; // not the speed step 1 starts with
        fixture.pages = ProjectFixture::threePages();
        const QString project = fixture.write(m_dir->path(), QStringLiteral("Order.Ovd"));
        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        // The steps are fetched before Edit is pressed so the connections are in place when it
        // fills them. Edit then has to fill these same objects, or nothing would be noted.
        frm1 *step1 = Forms::step1();
        frm2 *step2 = Forms::step2();
        frm3 *step3 = Forms::step3();
        QList<int> placed;
        // Makes a slot for one record that notes it when it differs from the last one noted. A
        // control that signals several times in a row counts once, but a return to an earlier
        // record is noted again and breaks the expected order.
        const auto note = [&placed](int record) {
            return [&placed, record] {
                if (placed.isEmpty() || placed.constLast() != record)
                    placed << record;
            };
        };
        using namespace ProjectRecord;
        connect(step1->Text1, &QLineEdit::textChanged, step1, note(Title));
        connect(step1->Text2, &QLineEdit::textChanged, step1, note(SecondTitle));
        connect(step1->Text3, &QLineEdit::textChanged, step1, note(WelcomePage));
        connect(step1->List1, &QListWidget::itemSelectionChanged, step1, note(VoiceNumber));
        connect(step1->HSpeed, &QScrollBar::valueChanged, step1, note(SpeechSpeed));
        connect(step1->File1, &QListWidget::itemSelectionChanged, step1, note(AgentFile));
        connect(step2->Text1, &QLineEdit::textChanged, step2, note(StartVideo));
        connect(step2->Text2, &QLineEdit::textChanged, step2, note(Music));
        connect(step2->Text3, &QLineEdit::textChanged, step2, note(BackgroundPicture));
        // Pages arrive as inserted rows, and each is noted under the first page's title. The three
        // pages thus make a single entry at the end of the list.
        connect(
            step3->List1->model(), &QAbstractItemModel::rowsInserted, step3, note(pageTitle(0)));

        m_session->prompts.files << project;
        Forms::start()->ComEdit_Click();
        QVERIFY(step1->isVisible());
        QCOMPARE(placed,
            QList<int>({Title, SecondTitle, WelcomePage, VoiceNumber, SpeechSpeed, AgentFile,
                StartVideo, Music, BackgroundPicture, pageTitle(0)}));
    }

    void newProjectStartsFromTheDefaults_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("after editing a project") << true;
        QTest::newRow("after a new project was changed") << false;
    }

    // Each new project starts with the speech control's own voice and speed,
    // not those of the project the wizard held before.
    void newProjectStartsFromTheDefaults()
    {
        QFETCH(bool, edit);
        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        // Read before anything changes it, because the number of the control's own voice can
        // differ between machines. The speed is expected to be 175 everywhere.
        const int voice = Voice().voice();
        QCOMPARE(Voice().speed(), 175);
        // Both rows go on to use voice 3. If that were also the starting voice, the test could not
        // tell a reset from a value left over.
        QVERIFY(voice != 3);
        if (edit) {
            ProjectFixture fixture;
            fixture.voice = QStringLiteral("3");
            fixture.speed = 160;
            m_session->prompts.files << fixture.write(m_dir->path(), QStringLiteral("Slow.Ovd"));
            Forms::start()->ComEdit_Click();
            QCOMPARE(Forms::step1()->HSpeed->value(), 160);
        } else {
            Forms::start()->ComCrate_Click();
            Forms::step1()->HSpeed->setValue(160);
            // Row 2 is voice number 3, the same voice the edited project stores, so both rows
            // leave the same state behind.
            Forms::step1()->selectVoice(2);
        }
        // Answers the question that Exit asks before the project is given up. Without leaving the
        // wizard this way the start window would not come back.
        m_session->prompts.answers << Prompts::Answer::Yes;
        Forms::step1()->ComExit_Click();
        QVERIFY(Forms::start()->isVisible());

        Forms::start()->ComCrate_Click();
        frm1 *step1 = Forms::step1();
        QCOMPARE(step1->HSpeed->value(), 175);
        QCOMPARE(step1->Text4->text(), QStringLiteral("175"));
        // The row is one less than the voice number. The fields and the speech control are checked
        // separately, since either could keep an old value while the other is reset.
        QCOMPARE(step1->selectedVoice(), voice - 1);
        QCOMPARE(Voice().speed(), 175);
        QCOMPARE(Voice().voice(), voice);
    }

    void damagedProjectEndsEditingSilently_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // the file's start
        // A size above 0 stretches the file with zeros after its first bytes have been written, so
        // the table need not hold the data.
        QTest::addColumn<qint64>("size"); // the file's size after; 0 leaves it
        QTest::newRow("text runs past its record")
            << QByteArray::fromHex("0800FF00") + QByteArray(4, 'a') << qint64(0);
        QTest::newRow("text claims 65535 bytes")
            << QByteArray::fromHex("0800FFFF") + QByteArray(300, 'a') << qint64(0);
        // Zeros read as blank pages; millions of them must not be read first.
        QTest::newRow("2 GiB of zeros")
            << QByteArray::fromHex("08000100") + "N" << (qint64(2) << 30);
        // Would block the reader for ever.
        QTest::newRow("a fifo") << QByteArray("fifo") << qint64(0);
    }

    void damagedProjectEndsEditingSilently()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        const QString project = path("Damaged.Ovd");
        writeFixtureFile(project, bytes);
        // An ordinary file of this name has just been written, and the fifo has to take its place
        // at the same path.
        if (bytes == "fifo")
            QVERIFY(makeHostileEntry(project, QStringLiteral("fifo")));
        // Growing the file gives a hole that takes little room on most file systems. Where that is
        // refused the row is skipped, since the failure would say nothing about the reader.
        if (size > 0 && !QFile::resize(project, size))
            QSKIP("no room for a large sparse file here");
        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        // The second entry is for the second press of Edit, which is cancelled. It shows that the
        // start window still works after the damaged file.
        m_session->prompts.files << project << std::nullopt;
        Forms::start()->ComEdit_Click();
        QVERIFY(m_session->prompts.messages().isEmpty());
        QVERIFY(Forms::start()->isVisible());
        QVERIFY(!Forms::step1()->isVisible());
        Forms::start()->ComEdit_Click(); // cancelled
        QVERIFY(Forms::start()->isVisible());
    }

    void tenThousandPagesAreEdited()
    {
        ProjectFixture fixture;
        // Names count from 1 and rows from 0, so row 9999 must hold "p10000.htm". Checking the
        // last row shows that no page was lost on the way.
        for (int i = 1; i <= 10000; ++i)
            fixture.pages.append(
                {QStringLiteral("Page %1").arg(i), QStringLiteral("p%1.htm").arg(i)});
        const QString project = fixture.write(m_dir->path(), QStringLiteral("Many.Ovd"));
        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        m_session->prompts.files << project;
        Forms::start()->ComEdit_Click();
        QVERIFY(Forms::step1()->isVisible());
        QCOMPARE(Forms::step3()->List1->count(), 10000);
        QCOMPARE(Forms::step3()->List3.text(9999), QStringLiteral("p10000.htm"));
        QVERIFY(m_session->prompts.messages().isEmpty());
    }

    // A crafted project opened for editing and built again: nothing outside its
    // data folder is offered, copied or waited on, and the rebuilt project names
    // only its own files.
    void hostileProjectIsEditedAndRebuiltSafely_data()
    {
        QTest::addColumn<QString>("record"); // which name is crafted
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("special"); // what the page file is made: fifo, link, device
        QTest::newRow("welcome page climbing out") << "welcome"
                                                   << "../../../etc/hostname"
                                                   << "";
        QTest::newRow("start video absolute") << "video"
                                              << "/etc/hostname"
                                              << "";
        // This name begins with an ordinary folder and climbs out afterwards, so looking at its
        // start alone would not be enough to refuse it.
        QTest::newRow("music climbing out") << "music"
                                            << "x/../../../etc/hostname"
                                            << "";
        QTest::newRow("picture absolute") << "picture"
                                          << "/etc/hostname"
                                          << "";
        QTest::newRow("agent climbing out") << "agent"
                                            << "../../etc/Orvi.Agent"
                                            << "";
        // The path leads to an agent that really exists. It is still not accepted as a path: the
        // rebuilt project must hold the bare name.
        QTest::newRow("agent absolute") << "agent" << ORVANTA_TEST_APP_DIR "/Orvi.Agent"
                                        << "";
        QTest::newRow("page climbing out") << "page"
                                           << "../../../etc/hostname"
                                           << "";
        QTest::newRow("page absolute") << "page"
                                       << "/etc/hostname"
                                       << "";
        QTest::newRow("page is a fifo") << "page"
                                        << "fifo.htm"
                                        << "fifo";
        QTest::newRow("page links out") << "page"
                                        << "leaving.htm"
                                        << "link";
        QTest::newRow("page links to a device") << "page"
                                                << "zero.htm"
                                                << "device";
    }

    void hostileProjectIsEditedAndRebuiltSafely()
    {
        QFETCH(QString, record);
        QFETCH(QString, name);
        QFETCH(QString, special);
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        // One record is crafted per row and the rest keep the fixture's values, so a failure
        // points at that record. A crafted page is added as a fourth, after three good ones.
        if (record == u"welcome")
            fixture.welcomePage = name;
        else if (record == u"video")
            fixture.startVideo = name;
        else if (record == u"music")
            fixture.music = name;
        else if (record == u"picture")
            fixture.backgroundPicture = name;
        else if (record == u"agent")
            fixture.agentFile = name;
        else
            fixture.pages.append({QStringLiteral("Crafted"), name});
        const QString project = fixture.write(m_dir->path(), QStringLiteral("Hostile.Ovd"));
        const QString data = DataFolder::forProject(project);
        QVERIFY(makeHostileEntry(data + name, special));

        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        m_session->prompts.files << project;
        Forms::start()->ComEdit_Click();
        frm1 *step1 = Forms::step1();
        QVERIFY(step1->isVisible());

        // Every path the steps offer lies in the data folder and is a file of it.
        QStringList offered {step1->Text3->text(), Forms::step2()->Text1->text(),
            Forms::step2()->Text2->text(), Forms::step2()->Text3->text()};
        frm3 *step3 = Forms::step3();
        for (int row = 0; row < step3->List1->count(); ++row)
            offered << step3->List2.text(row);
        for (const QString &p : std::as_const(offered)) {
            // An empty box is what a refused name leaves, so there is no path to check.
            if (p.isEmpty())
                continue;
            // The path must start with the data folder, and what follows must be a bare name: the
            // start alone would also fit a path that climbs out again later. A fifo, device or
            // folder fails isFile, and since isFile follows links, links are ruled out separately.
            QVERIFY2(p.startsWith(data) && DataFolder::isBareFileName(p.mid(data.size()))
                    && QFileInfo(p).isFile() && !QFileInfo(p).isSymLink(),
                qPrintable(p));
        }
        // Just the three good pages remain. The crafted page is dropped in each page row,
        // including those where its name is harmless and the entry on disk is not.
        QCOMPARE(step3->List1->count(), 3);
        // A refused agent name leaves no agent selected, so one is chosen here as a user would,
        // which gives the rebuilt project its agent record.
        if (step1->selectedAgent().isEmpty())
            step1->selectAgent(0);

        Forms::step4()->show();
        // Answers the question about running the project, so the player is not started.
        m_session->prompts.answers << Prompts::Answer::No;
        Forms::step4()->ComFinish_Click();
        QVERIFY(Forms::start()->isVisible());
        ProjectDocument rebuilt;
        QVERIFY2(rebuilt.read(project), qPrintable(rebuilt.errorString()));
        for (const QString &n : {rebuilt.welcomePage, rebuilt.startVideo, rebuilt.music,
                 rebuilt.backgroundPicture, rebuilt.agentFile})
            QVERIFY2(n.isEmpty() || DataFolder::isBareFileName(n), qPrintable(n));
        QCOMPARE(rebuilt.agentFile, QStringLiteral("Orvi.Agent"));
        QCOMPARE(rebuilt.pages, ProjectFixture::threePages());
        // The project is rebuilt over itself, and afterwards the data folder holds the three pages
        // alone. A fifo or link placed there before must not survive the rebuild.
        QCOMPARE(filesBelow(data), QStringList({"p1.htm", "p2.htm", "p3.htm"}));
    }

    // Edit and Finish reach a page's companion folder only where it lies inside
    // the data folder, in step 3's preview and in the rebuilt project; a data
    // folder that is a link is the folder it leads to, and what it leads to is
    // left as it was.
    void companionLinksStayOutOfTheRebuild_data()
    {
        QTest::addColumn<QString>("companion"); // as makeCompanion makes it
        QTest::addColumn<bool>("kept");
        QTest::newRow("a folder of its own") << "folder" << true;
        QTest::newRow("a link out of the data folder") << "link out" << false;
        QTest::newRow("an absolute link") << "absolute link" << false;
        QTest::newRow("the data folder is a link") << "linked data folder" << true;
    }

    void companionLinksStayOutOfTheRebuild()
    {
        QFETCH(QString, companion);
        QFETCH(bool, kept);
        ProjectFixture fixture;
        fixture.pages = {{QStringLiteral("Linked"), QStringLiteral("x.htm")}};
        const QString project = fixture.write(m_dir->path(), QStringLiteral("Linked.Ovd"));
        const QString data = DataFolder::forProject(project);
        const QString outside = path("private");
        QVERIFY(makeCompanion(data, outside, companion));
        // Taken before Edit, so that the last check can show that neither the preview nor the
        // build added or removed files there.
        const QStringList outsideBefore = filesBelow(outside);

        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        m_session->prompts.files << project;
        Forms::start()->ComEdit_Click();
        frm3 *step3 = Forms::step3();
        step3->show();
        step3->selectRow(0);
        // The page loads in its own time, and "DONE" shows that it has finished. Looking for the
        // framed text sooner would find nothing even where the frame is allowed.
        QTRY_VERIFY_WITH_TIMEOUT(
            step3->WBView->plainText().contains(QStringLiteral("DONE")), 10000);
        // The preview follows the same rule as the build: the frame's text appears exactly in the
        // rows where the companion is kept.
        QCOMPARE(step3->WBView->plainText().contains(QStringLiteral("FRAMED")), kept);
        step3->hide();

        if (Forms::step1()->selectedAgent().isEmpty())
            Forms::step1()->selectAgent(0);
        Forms::step4()->show();
        // A frame through a link that leads out is named as left out; the build goes on.
        if (!kept)
            m_session->prompts.answers << Prompts::Answer::Yes;
        m_session->prompts.answers << Prompts::Answer::No;
        Forms::step4()->ComFinish_Click();
        QVERIFY(Forms::start()->isVisible());
        if (!kept)
            QVERIFY(m_session->prompts.messages().first().text.contains(QStringLiteral(
                "x.htm uses x_files/secret.htm, which is outside the page's folder")));
        // The listing starts at the data folder itself, so it also works where that folder is a
        // link. Links further down are not followed, so files outside cannot appear as if they had
        // been copied.
        QCOMPARE(filesBelow(data),
            kept ? QStringList({"x.htm", "x_files/secret.htm"}) : QStringList({"x.htm"}));
        QCOMPARE(filesBelow(outside), outsideBefore);
    }

    void editedAndRebuiltUnchanged()
    {
        QVERIFY(openWizard());
        fillSteps();
        Forms::step4()->show();
        m_session->prompts.answers << Prompts::Answer::No;
        Forms::step4()->ComFinish_Click();
        const QString project = path("shows/Nile.Ovd");
        // The raw bytes are kept, not the parsed records, so the second build has to write the
        // very same file.
        const QByteArray records = readFixtureFile(project);
        const QStringList files = filesBelow(path("shows/Nile_Data"));
        // Deletes the steps of the first build that wait in the event queue. The test runs no
        // event loop of its own, and Edit has to start with new steps, not those.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        m_session->prompts.files << project;
        Forms::start()->ComEdit_Click();
        QVERIFY(Forms::step1()->isVisible());
        Forms::step4()->show();
        m_session->prompts.answers << Prompts::Answer::No;
        // In this second build the sources are the files in the data folder, which is also the
        // target. The build must not delete or empty them before they have been copied.
        Forms::step4()->ComFinish_Click();
        QVERIFY(Forms::start()->isVisible());
        QCOMPARE(readFixtureFile(project), records);
        QCOMPARE(filesBelow(path("shows/Nile_Data")), files);
        // A list of names would not notice a file that was emptied while being copied onto itself,
        // so the content is compared too.
        QCOMPARE(
            readFixtureFile(path("shows/Nile_Data/welcome_files/logo.png")), QByteArray("logo"));
    }

    // A page's narration goes into the data folder under the page's name, with
    // its timeline, and Edit takes both back from there.
    void narrationsGoWithTheirPages()
    {
        QVERIFY(openWizard());
        fillSteps();
        const QString voice = path("voice/take.opus");
        QDir().mkpath(path("voice"));
        // Writes a real sound file through GStreamer. The Opus encoder is a plug-in that may not
        // be installed, and then the test is skipped.
        if (!writeToneFile(voice, "opusenc ! oggmux"))
            QSKIP("GStreamer lacks the Opus encoder");
        frm3 *step3 = Forms::step3();
        QString madeWords; // in the cache, cleared afterwards
        // Keeps the path of the words file as it is found, because the narration loaded later
        // points into the data folder and no longer to the cache.
        connect(step3->narrator(), &PageNarrator::wordsFound, this,
            [&madeWords](const QString &, const NarrationSource &made) { madeWords = made.words; });
        // Runs however the test ends, including a failed check that returns early. If no words
        // were found the path is empty and the removal does nothing.
        const auto clearCache = qScopeGuard([&madeWords] { QFile::remove(madeWords); });
        step3->selectRow(0);
        m_session->prompts.files << voice;
        step3->ComChoose_Click();
        // The sound is accepted some time after the dialog has closed, so the test waits for it to
        // appear on the page.
        QTRY_VERIFY_WITH_TIMEOUT(step3->narration(0).sound == voice, 20000);
        // Finish waits for the words still being found.
        Forms::step4()->show();
        m_session->prompts.answers << Prompts::Answer::No;
        Forms::step4()->ComFinish_Click();
        QVERIFY(Forms::start()->isVisible());
        const QString data = path("shows/Nile_Data");
        // The narration takes the page's full file name, extension included, so "one.htm" gives
        // "one.htm.narration.opus". Two pages that differ in their extension alone thus keep
        // separate narrations.
        QCOMPARE(filesBelow(data),
            QStringList({"one.htm", "one.htm.narration.opus", "one.htm.narration.words", "sky.jpg",
                "two.txt", "welcome.htm", "welcome_files/logo.png"}));
        QCOMPARE(readFixtureFile(data + "/one.htm.narration.opus"), readFixtureFile(voice));
        // The folder the recording came from must hold nothing new: the timeline belongs in the
        // cache and the data folder, not beside the user's file.
        QCOMPARE(QDir(path("voice")).entryList(QDir::Files), QStringList {"take.opus"});
        // The project file is as it was without narrations.
        ProjectDocument doc;
        QVERIFY(doc.read(path("shows/Nile.Ovd")));
        QCOMPARE(doc.pages, ProjectPageList({{"First", "one.htm"}, {"Second", "two.txt"}}));
        const QByteArray records = readFixtureFile(path("shows/Nile.Ovd"));
        const QByteArray words = readFixtureFile(data + "/one.htm.narration.words");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        m_session->prompts.files << path("shows/Nile.Ovd");
        Forms::start()->ComEdit_Click();
        // The pointer is fetched again because the earlier step 3 was deleted with the first
        // build.
        step3 = Forms::step3();
        // Both paths now lead into the data folder. The original recording is no longer used, so
        // it could be moved or deleted without harm to the project.
        QCOMPARE(step3->narration(0).sound, data + "/one.htm.narration.opus");
        QCOMPARE(step3->narration(0).words, data + "/one.htm.narration.words");
        QCOMPARE(step3->List1->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
            QStringLiteral("Narrated"));
        QVERIFY(step3->narration(1).isEmpty());
        Forms::step4()->show();
        m_session->prompts.answers << Prompts::Answer::No;
        Forms::step4()->ComFinish_Click();
        QVERIFY(Forms::start()->isVisible());
        // As the project file does not mention narrations, it has to stay the same to the byte.
        // The sound and its words are then compared to show that they came through being copied
        // onto themselves.
        QCOMPARE(readFixtureFile(path("shows/Nile.Ovd")), records);
        QCOMPARE(readFixtureFile(data + "/one.htm.narration.opus"), readFixtureFile(voice));
        QCOMPARE(readFixtureFile(data + "/one.htm.narration.words"), words);
    }

    // A narration gone before Finish is named, and its page shown.
    void missingNarrationSendsTheUserToItsPage()
    {
        QVERIFY(openWizard());
        fillSteps();
        const QString voice = path("voice/take.wav");
        QDir().mkpath(path("voice"));
        QVERIFY(writeToneFile(voice, "wavenc"));
        frm3 *step3 = Forms::step3();
        step3->selectRow(1);
        m_session->prompts.files << voice;
        step3->ComChoose_Click();
        QTRY_VERIFY_WITH_TIMEOUT(step3->narration(1).sound == voice, 20000);
        // Waits until the words are done. A narrator still at work could write its words file
        // after the removal that follows.
        QTRY_VERIFY_WITH_TIMEOUT(!step3->narrator()->isBusy(), 30000);
        QFile::remove(step3->narration(1).words);
        // This removal is checked, since the test depends on the sound being gone. The words file
        // is removed without a check, as it may not have been made.
        QVERIFY(QFile::remove(voice));
        // Moves the selection away from the narrated page, so that row 1 at the end can come from
        // Finish alone.
        step3->selectRow(0);
        Forms::step4()->show();
        Forms::step4()->ComFinish_Click();
        const auto shown = m_session->prompts.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("File not found"));
        QVERIFY(shown.first().text.contains(voice));
        QVERIFY(step3->isVisible());
        QCOMPARE(step3->selectedRow(), 1);
        QVERIFY(!QFileInfo::exists(path("shows/Nile.Ovd")));
    }

    // From the start window to a built project, with the keyboard alone.
    void wholeWalkWithTheKeyboard()
    {
        writeFixtureFile(path("src/page.htm"), "<h1>Rivers</h1>");
        QDir().mkpath(path("shows"));
        m_session = std::make_unique<WizardSession>();
        QVERIFY(m_session->start());
        const auto focused = [] { return QApplication::focusWidget(); };
        // Tab until the control has the focus, as a user does. A page view hands the
        // focus on only when its page has answered, so each press waits for a move.
        const auto tabTo = [&](QWidget *control) {
            // At most 40 presses are made, so a control the Tab key cannot reach gives false
            // instead of an endless loop.
            for (int i = 0; i < 40 && focused() != control; ++i) {
                QWidget *before = focused();
                // The key goes to the widget that has the focus, not to the control being looked
                // for, so the real Tab order is walked. The wait's result is dropped because the
                // loop looks at the focus again anyway.
                QTest::keyClick(before, Qt::Key_Tab);
                (void)QTest::qWaitFor([&] { return focused() != before; }, 1000);
            }
            return focused() == control;
        };
        const auto press = [&](QWidget *control) {
            if (!tabTo(control))
                return false;
            QTest::keyClick(control, Qt::Key_Return);
            return true;
        };

        // Before the window is active no widget has the focus, and there would be nothing to send
        // the first Tab to. The same wait is made after each change of step.
        QTRY_VERIFY(Forms::start()->isActiveWindow());
        QVERIFY(press(Forms::start()->ComCrate));
        frm1 *step1 = Forms::step1();
        QTRY_VERIFY(step1->isActiveWindow());
        QTRY_COMPARE(focused(), step1->Text1);
        QTest::keyClicks(step1->Text1, QStringLiteral("Rivers"));
        QVERIFY(tabTo(step1->File1));
        // Selects the agent as a user without a mouse would. The agent appearing on screen shows
        // that the key had the same effect as a click.
        QTest::keyClick(step1->File1, Qt::Key_Space);
        QTRY_VERIFY(AgentWindow::exists() && AgentWindow::get()->isVisible());
        QVERIFY(press(step1->ComNext));

        frm2 *step2 = Forms::step2();
        QTRY_VERIFY(step2->isActiveWindow());
        QVERIFY(press(step2->ComNext));

        frm3 *step3 = Forms::step3();
        QTRY_VERIFY(step3->isActiveWindow());
        m_session->prompts.files << path("src/page.htm");
        QVERIFY(press(step3->ComBrowse));
        QTRY_COMPARE(focused(), step3->Text1); // the new page's title, selected
        // Typing replaces the selected title. If it were not selected the text would be added to
        // it, and the page list read at the end would differ.
        QTest::keyClicks(step3->Text1, QStringLiteral("Great rivers"));
        QVERIFY(press(step3->ComNext));

        frm4 *step4 = Forms::step4();
        QTRY_VERIFY(step4->isActiveWindow());
        // The dialogs themselves are not walked with the keyboard: their results are queued, and
        // just the buttons that open them are reached and pressed.
        m_session->prompts.files << path("shows/Rivers.Ovd");
        QVERIFY(press(step4->ComBrowse));
        m_session->prompts.answers << Prompts::Answer::Yes;
        QVERIFY(press(step4->ComFinish));
        QTRY_COMPARE(m_session->playerStarts.size(), 1);

        ProjectDocument doc;
        QVERIFY(doc.read(path("shows/Rivers.Ovd")));
        QCOMPARE(doc.title, QStringLiteral("Rivers"));
        QCOMPARE(doc.agentFile, QStringLiteral("Orvi.Agent"));
        // Step 2 was left as it was, so this project has one page and no media chosen there. It
        // shows how little a build needs.
        QCOMPARE(doc.pages, ProjectPageList({{"Great rivers", "page.htm"}}));
        QVERIFY(Forms::start()->isVisible());
    }

    void screenReadersFindEveryControl()
    {
        QVERIFY(openWizard());
        frm4 *step = Forms::step4();
        QCOMPARE(step->windowTitle(), QStringLiteral("Step 4: Finish"));
        QCOMPARE(step->Text1->accessibleName(), QStringLiteral("Project file name"));
        QCOMPARE(step->Text2->accessibleName(), QStringLiteral("Data Folder"));
        // The tooltip is what sighted users see on these picture buttons, so the name read aloud
        // must be the same text.
        for (PictureButton *b : {step->ComBrowse, step->ComExit, step->ComBack, step->ComFinish})
            QCOMPARE(b->accessibleName(), b->toolTip());
        // Hidden while no build is running, so a screen reader does not come across it in the idle
        // step.
        QVERIFY(step->Working->isHidden());
    }
};

ORVANTA_TEST_MAIN(tst_Frm4)
#include "tst_frm4.moc"

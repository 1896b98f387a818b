#include "../PlayerForms.h"
#include "AppFolder.h"
#include "ExportDialog.h"
#include "ExportMenu.h"
#include "FixtureFile.h"
#include "PageView.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// "Export as Video…" and "Export as Web Page…" in the player: the page's
// context menu asks where the export goes, and one dialog follows it, run as
// a process of its own (here a stand-in that tells what a real one tells).
class tst_ExportDialog : public QObject
{
    Q_OBJECT

private:
    // Application folder, project folder and place for the exports in one; the files "called",
    // "opened" and those ending in ".go" lie here too.
    QTemporaryDir m_app;

    // A file that is not there yet reads as an empty string, so QTRY_COMPARE can poll until it is
    // written. Trimming takes off the newline that echo adds.
    QString called(const QString &name = QStringLiteral("called")) const
    {
        QFile f(m_app.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    // Looks among the visible buttons and leaves mnemonics out of the comparison; text() returns a
    // copy, so the button keeps its "&". Null when no such button shows.
    static QPushButton *button(QWidget *dialog, const QString &text)
    {
        for (auto *b : dialog->findChildren<QPushButton *>()) {
            if (b->isVisible() && b->text().remove(u'&') == text)
                return b;
        }
        return nullptr;
    }

    static QStringList buttons(QWidget *dialog)
    {
        QStringList texts;
        for (auto *b : dialog->findChildren<QPushButton *>()) {
            if (b->isVisible())
                texts << b->text().remove(u'&');
        }
        // Sorted because findChildren() follows the tree of objects and not the layout. Lists to
        // compare with must be in alphabetical order: "Close", "Open", "Show in Folder".
        texts.sort();
        return texts;
    }

    static QAction *entry(bool web)
    {
        return web ? Forms::main()->exports->webPageAction()
                   : Forms::main()->exports->videoAction();
    }

    static bool entriesEnabled() { return entry(false)->isEnabled() && entry(true)->isEnabled(); }

    // The entry chosen, its file or folder named in the save dialog.
    static ExportDialog *choose(bool web, ScriptedPrompts &prompts, const QString &path)
    {
        // The answer has to be queued before the trigger, because the save dialog is asked for and
        // answered while trigger() runs. The export's window must be there when it returns.
        prompts.files.enqueue(path);
        entry(web)->trigger();
        return Forms::main()->exports->dialog();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        QVERIFY(QFile::link(
            QStringLiteral(ORVANTA_EXPORT_STANDIN), m_app.filePath(QStringLiteral("Orvaplay"))));
        // The desktop's opener, found first on the path, tells what it was given.
        const QString opener = writeFixtureFile(m_app.filePath(QStringLiteral("xdg-open")),
            "#!/bin/sh\n"
            "echo \"$@\" > \"$(dirname \"$0\")/opened\"\n");
        QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
        // The old PATH stays behind the new folder, as the script still needs dirname from it.
        qputenv("PATH", m_app.path().toLocal8Bit() + ':' + qgetenv("PATH"));
        AppFolder::setPathForTesting(m_app.path());
        // Just the name is set and no project is written: the names suggested, the folder and the
        // arguments come from this path.
        Module1::ProjectFile = m_app.filePath(QStringLiteral("My Show.Ovd"));
    }

    void cleanupTestCase()
    {
        PlayerForms::unloadAll();
        AppFolder::setPathForTesting(QString());
    }

    void offeredBesideTheHighlightSwitch()
    {
        frmMain *form = Forms::main();
        QStringList entries;
        for (QAction *a : form->WB->actions())
            entries << a->text();
        QCOMPARE(entries,
            (QStringList {QStringLiteral("Highlight Words While Reading"),
                QStringLiteral("Export as Video…"), QStringLiteral("Export as Web Page…")}));
        QCOMPARE(form->WB->contextMenuPolicy(), Qt::ActionsContextMenu);
        // The form's own exportWebPage must be the very action in the menu, not a second one with
        // the same text.
        QCOMPARE(form->WB->actions().at(2), form->exportWebPage);

        // Cancelling the save dialog starts nothing.
        ScriptedPrompts prompts;
        // No value stands for a save dialog cancelled, one for each of the two entries.
        prompts.files.enqueue(std::nullopt);
        prompts.files.enqueue(std::nullopt);
        form->WB->actions().at(1)->trigger();
        form->WB->actions().at(2)->trigger();
        QCOMPARE(prompts.shown.size(), 2);
        const FileDialogRequest &video = prompts.shown[0].request;
        QCOMPARE(prompts.shown[0].kind, QStringLiteral("save"));
        QCOMPARE(video.title, QStringLiteral("Export as Video"));
        // The project's ending is replaced for a video, "My Show.Ovd" giving "My Show.webm"; a web
        // page is a folder, so its name gets words and no ending.
        QCOMPARE(video.fileName, QStringLiteral("My Show.webm"));
        QVERIFY(video.filter.contains(QStringLiteral("*.webm"))
            && video.filter.contains(QStringLiteral("*.mp4")));
        const FileDialogRequest &web = prompts.shown[1].request;
        QCOMPARE(prompts.shown[1].kind, QStringLiteral("save"));
        QCOMPARE(web.title, QStringLiteral("Export as Web Page"));
        QCOMPARE(web.fileName, QStringLiteral("My Show (web page)"));
        QCOMPARE(web.folder, m_app.path());
        QVERIFY(form->findChildren<ExportDialog *>().isEmpty());
        QVERIFY(entriesEnabled());
    }

    void followsTheExport_data()
    {
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("out");
        // An index into the list of qualities, with the name the command line has for it beside
        // it. The web rows hold -1 and an empty name, which are not used.
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("qualityName");
        QTest::addColumn<bool>("cancel");
        // What the final words must end with, in the dialog or in the warning; %1 is the output's
        // path. Not looked at when the export is cancelled.
        QTest::addColumn<QString>("told");
        QTest::newRow("video made, small") << false << "show.webm" << 0 << "small" << false
                                           << QStringLiteral("is made, 0:12 long.");
        QTest::newRow("video made, high")
            << false << "high.mp4" << 2 << "high" << false << QStringLiteral("is made, 0:12 long.");
        QTest::newRow("video failed") << false << "fail.mp4" << 1 << "standard" << false
                                      << QStringLiteral("The page \"River\" cannot be shown.");
        QTest::newRow("video cancelled")
            << false << "cancelled.webm" << 1 << "standard" << true << QString();
        QTest::newRow("web page made, with a warning")
            << true << "Web warn" << -1 << "" << false
            << QStringLiteral("is now a web page in \"%1\": index.html plays it in any browser, "
                              "from this folder or a copy of it.\n\nThe music \"tune.mid\" plays "
                              "in no browser: the page has none.");
        QTest::newRow("web page failed") << true << "Web fail" << -1 << "" << false
                                         << QStringLiteral("The page \"River\" cannot be shown.");
        QTest::newRow("web page cancelled")
            << true << "Web cancelled" << -1 << "" << true << QString();
    }

    void followsTheExport()
    {
        QFETCH(bool, web);
        QFETCH(QString, out);
        QFETCH(int, quality);
        QFETCH(QString, qualityName);
        QFETCH(bool, cancel);
        QFETCH(QString, told);
        ScriptedPrompts prompts;
        const QString path = m_app.filePath(out);
        // The dialog is deleted once it is done with, and the QPointer then turns null; that is
        // how the tests wait for its end.
        QPointer<ExportDialog> dialog = choose(web, prompts, path);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), web ? "Export as Web Page" : "Export as Video");
        auto *qualities = dialog->findChild<QComboBox *>();
        QString arguments = QStringLiteral("--export-web %1 %2").arg(path, Module1::ProjectFile);
        if (!web) {
            // First the quality, standard unless chosen otherwise; nothing runs yet.
            QVERIFY(qualities);
            QCOMPARE(qualities->count(), 3);
            QCOMPARE(qualities->currentText(), QStringLiteral("Standard"));
            QCOMPARE(buttons(dialog),
                (QStringList {QStringLiteral("Cancel"), QStringLiteral("Export")}));
            QVERIFY(!dialog->isRunning());
            QVERIFY(entriesEnabled());
            // Indexes 0, 1 and 2 go with small, standard and high, so the rows with 1 keep the
            // choice already made.
            qualities->setCurrentIndex(quality);
            QTest::mouseClick(button(dialog, QStringLiteral("Export")), Qt::LeftButton);
            arguments = QStringLiteral("--export-video %1 %2 --quality %3")
                            .arg(path, Module1::ProjectFile, qualityName);
        } else {
            // A web page takes nothing more: it starts at once.
            QVERIFY(!qualities);
        }

        auto *bar = dialog->findChild<QProgressBar *>();
        QTRY_COMPARE(bar->value(), 40);
        QVERIFY(dialog->isRunning());
        QVERIFY(!qualities || !qualities->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>()->text(), QStringLiteral("page 1 of 2"));
        QCOMPARE(buttons(dialog), QStringList {QStringLiteral("Cancel")});
        QCOMPARE(called(), arguments);
        // Enter, pressed once too often, does not stop it; Escape and Cancel do.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data(),
            Qt::Key_Return);
        QVERIFY(dialog->isRunning());
        // isRunning() alone proves little, since it stays true for a while after a stop is asked
        // for.
        QVERIFY(!dialog->run()->isStopping());
        // One export at a time: both entries are off while it runs.
        QVERIFY(!entry(false)->isEnabled());
        QVERIFY(!entry(true)->isEnabled());
        if (cancel)
            QTest::mouseClick(button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        else
            writeFixtureFile(path + QStringLiteral(".go"), ""); // the export goes on to its end
        // Cancelled or failed, the dialog goes by itself. A failure leaves one warning; a
        // cancelled export leaves none, as the user asked for it.
        if (cancel || out.contains(QStringLiteral("fail"))) {
            QTRY_VERIFY(!dialog);
            QVERIFY(entriesEnabled());
            QCOMPARE(prompts.messages().size(), cancel ? 0 : 1);
            if (!cancel) {
                const ScriptedPrompts::Shown &said = prompts.messages()[0];
                QCOMPARE(said.icon, Prompts::Icon::Warning);
                // The message begins with which export failed and ends with the reason the child
                // process told.
                QVERIFY2(said.text.startsWith(web
                                 ? QStringLiteral("The show could not be exported as a web page.")
                                 : QStringLiteral("The show could not be exported as a video.")),
                    qPrintable(said.text));
                QVERIFY2(said.text.endsWith(told), qPrintable(said.text));
            }
            return;
        }

        // Made: the dialog tells it, and where to go from there.
        QTRY_VERIFY(!dialog->isRunning());
        QVERIFY(entriesEnabled());
        QCOMPARE(bar->value(), 100);
        // All of its words are seen.
        auto *words = dialog->findChild<QLabel *>();
        // heightForWidth() tells how high the wrapped text must be at the present width. The check
        // is repeated because the layout follows the longer text in later events.
        QTRY_VERIFY(words->height() >= words->heightForWidth(words->width()));
        const QString label = words->text();
        QVERIFY2(label.endsWith(told.contains(QStringLiteral("%1")) ? told.arg(path) : told),
            qPrintable(label));
        QCOMPARE(buttons(dialog),
            (QStringList {QStringLiteral("Close"),
                web ? QStringLiteral("Open") : QStringLiteral("Play"),
                QStringLiteral("Show in Folder")}));
        QVERIFY(prompts.messages().isEmpty());
        // "opened" is removed before each click; otherwise the answer left by an earlier one could
        // meet the wait.
        QFile::remove(m_app.filePath(QStringLiteral("opened")));
        QTest::mouseClick(
            button(dialog, web ? QStringLiteral("Open") : QStringLiteral("Play")), Qt::LeftButton);
        // A web page is opened by its index.html, a video by its own file.
        QTRY_COMPARE(
            called(QStringLiteral("opened")), web ? path + QStringLiteral("/index.html") : path);
        QFile::remove(m_app.filePath(QStringLiteral("opened")));
        QTest::mouseClick(button(dialog, QStringLiteral("Show in Folder")), Qt::LeftButton);
        // For a web page the exported folder itself is shown, for a video the folder that holds
        // the file.
        QTRY_COMPARE(called(QStringLiteral("opened")), web ? path : m_app.path());
        QTest::mouseClick(button(dialog, QStringLiteral("Close")), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
    }

    // Closing the dialog while the export runs stops it, as Cancel does; a
    // child that does not stop is ended.
    void closedWhileRunning_data()
    {
        QTest::addColumn<QString>("out");
        QTest::newRow("stops when asked") << "closed.webm";
        QTest::newRow("does not stop when asked") << "closed stubborn.webm";
    }

    void closedWhileRunning()
    {
        QFETCH(QString, out);
        ScriptedPrompts prompts;
        QPointer<ExportDialog> dialog = choose(false, prompts, m_app.filePath(out));
        QVERIFY(dialog);
        // Set before the export starts. At 300 ms the stubborn child is ended well within the five
        // seconds QTRY_VERIFY waits by default.
        dialog->run()->setStopWaitMs(300);
        QTest::mouseClick(button(dialog, QStringLiteral("Export")), Qt::LeftButton);
        QTRY_COMPARE(dialog->findChild<QProgressBar *>()->value(), 40);
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Escape asks for a stop and the window stays until the child has ended. These checks do
        // not wait, so the new words and the disabled button must come with the key press itself.
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>()->text(), QStringLiteral("Stopping…"));
        QVERIFY(!button(dialog, QStringLiteral("Cancel"))->isEnabled());
        QTRY_VERIFY(!dialog);
        // A child that had to be ended was still stopped by the user, so no failure is told.
        QVERIFY(prompts.messages().isEmpty());
        QVERIFY(entriesEnabled());
    }

    // A player whose own program is gone tells so, and may export again.
    void programThatDoesNotStart()
    {
        QTemporaryDir empty;
        AppFolder::setPathForTesting(empty.path());
        const auto back = qScopeGuard([this] { AppFolder::setPathForTesting(m_app.path()); });
        ScriptedPrompts prompts;
        // A web page is chosen because it starts without a further click. The dialog is not
        // checked for first, as the failed start may already have closed it.
        QPointer<ExportDialog> dialog
            = choose(true, prompts, m_app.filePath(QStringLiteral("Web unstarted")));
        QTRY_VERIFY(!dialog);
        QCOMPARE(prompts.messages().size(), 1);
        const QString said = prompts.messages()[0].text;
        // The text after the colon is the system's reason and varies, so just the beginning is
        // compared.
        QVERIFY2(said.startsWith(QStringLiteral("The show could not be exported as a web page.\n\n"
                                                "\"%1/Orvaplay\" could not be started: ")
                                     .arg(empty.path())),
            qPrintable(said));
        QVERIFY(entriesEnabled());
    }

    // A window that runs nothing gives way to the next entry chosen; one that
    // runs is brought up again, and no second export starts.
    void oneAtATime()
    {
        ScriptedPrompts prompts;
        // A video waits for its Export button, so this window runs nothing and the entries stay on
        // for the next choice.
        QPointer<ExportDialog> video = choose(false, prompts, m_app.filePath("waiting.webm"));
        QVERIFY(video);
        const QString folder = m_app.filePath(QStringLiteral("Web one"));
        QPointer<ExportDialog> web = choose(true, prompts, folder);
        QVERIFY(web);
        QTRY_VERIFY(!video);
        // At 40 the web page's export is under way and held there, with no ".go" file written yet.
        QTRY_COMPARE(web->findChild<QProgressBar *>()->value(), 40);
        QCOMPARE(Forms::main()->findChildren<ExportDialog *>().size(), 1);

        const qsizetype asked = prompts.shown.size();
        Forms::main()->exports->videoAction()->trigger();
        Forms::main()->exports->webPageAction()->trigger();
        // No answers are queued for the two triggers above, and the count shows that no save
        // dialog was asked for.
        QCOMPARE(prompts.shown.size(), asked);
        QCOMPARE(Forms::main()->exports->dialog(), web.data());
        // A second start would have written its own arguments over these.
        QVERIFY(called().startsWith(QStringLiteral("--export-web ") + folder));

        writeFixtureFile(folder + QStringLiteral(".go"), "");
        QTRY_VERIFY(!web->isRunning());
        QVERIFY(entriesEnabled());
        // With the export over, reject() just closes the window, and the next test finds none
        // open.
        web->reject();
        QTRY_VERIFY(!web);
    }
};

ORVANTA_TEST_MAIN(tst_ExportDialog)
#include "tst_exportdialog.moc"

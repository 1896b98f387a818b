/*
 * Checks the way from the page's context menu through the save dialog to the progress dialog, with
 * a shell script standing in for the exporting process. The script writes its arguments to a file,
 * reports 40 % on standard error and then waits for a ".go" file, so each test decides when the
 * export goes on. Prompts are scripted and must be queued before VideoExportDialog::offer() is
 * called. All tests share one temporary folder, which acts as application folder, output folder
 * and first entry of PATH.
 */
#include "AppFolder.h"
#include "FixtureFile.h"
#include "PageView.h"
#include "PlayerForms.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/VideoExportDialog.h"
#include "player/VideoExportJob.h"
#include "player/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// "Export as Video…" in the player: the page's context menu asks where the
// video goes, and a progress dialog follows the export, which runs as a
// process of its own (here a stand-in that tells what a real one tells).
class tst_VideoExportDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_app;

    // Gives an empty string while the file is missing, so a QTRY_COMPARE can poll it until a
    // script has written it. Trimming drops the newline that echo adds.
    QString called(const QString &name = QStringLiteral("called")) const
    {
        QFile f(m_app.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    // Considers visible buttons only, since the choices offered change as the export proceeds. The
    // "&" that marks a shortcut key is taken out before comparing; null means no such button is
    // showing.
    static QPushButton *button(QWidget *dialog, const QString &text)
    {
        for (auto *b : dialog->findChildren<QPushButton *>()) {
            if (b->isVisible() && b->text().remove(u'&') == text)
                return b;
        }
        return nullptr;
    }

    // Sorted, so that the comparison does not depend on layout or on the order in which the
    // buttons were created.
    static QStringList buttons(QWidget *dialog)
    {
        QStringList texts;
        for (auto *b : dialog->findChildren<QPushButton *>()) {
            if (b->isVisible())
                texts << b->text().remove(u'&');
        }
        texts.sort();
        return texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.isValid());
        // Tells its progress on standard error as the player's export does, and
        // ends once the test lets it (a file named after the video and ".go").
        const QString program = writeFixtureFile(m_app.filePath(QStringLiteral("Orvaplay")),
            "#!/bin/sh\n"
            "echo \"$@\" > \"$(dirname \"$0\")/called\"\n"
            "echo 'welcome page, 0 %' >&2\n"
            "echo 'page 1 of 2, 40 %' >&2\n"
            "trap 'exit 1' TERM\n"
            "while [ ! -e \"$2.go\" ]; do sleep 0.02; done\n"
            "case \"$2\" in\n"
            "*fail*) echo 'orvaplay: The page \"River\" cannot be shown.' >&2; exit 1 ;;\n"
            "esac\n"
            "echo 'finishing, 100 %' >&2\n"
            "echo \"The video \\\"$2\\\" is made, 0:12 long.\" >&2\n");
        // The script is started as a program, so it needs the execute right besides the right to
        // be read.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        // The desktop's opener, found first on the path, tells what it was given.
        const QString opener = writeFixtureFile(m_app.filePath(QStringLiteral("xdg-open")),
            "#!/bin/sh\n"
            "echo \"$@\" > \"$(dirname \"$0\")/opened\"\n");
        QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
        // The folder goes in front, so this xdg-open wins over the system's. The old PATH stays
        // behind it because the scripts themselves call dirname and sleep.
        qputenv("PATH", m_app.path().toLocal8Bit() + ':' + qgetenv("PATH"));
        AppFolder::setPathForTesting(m_app.path());
        Module1::ProjectFile = m_app.filePath(QStringLiteral("My Show.Ovd"));
    }

    // The forms stay loaded from one test to the next and are taken down once, at the end.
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

        // Cancelling the save dialog starts nothing.
        ScriptedPrompts prompts;
        // An empty optional is the scripted form of a cancelled dialog.
        prompts.files.enqueue(std::nullopt);
        // Entry 1 is the video export, according to the order just compared; a new entry before it
        // would shift the index.
        form->WB->actions().at(1)->trigger();
        QCOMPARE(prompts.shown.size(), 1);
        const FileDialogRequest &asked = prompts.shown[0].request;
        QCOMPARE(prompts.shown[0].kind, QStringLiteral("save"));
        // The suggestion takes the project's base name, so My Show.Ovd becomes My Show.webm.
        QCOMPARE(asked.fileName, QStringLiteral("My Show.webm"));
        QVERIFY(asked.filter.contains(QStringLiteral("*.webm"))
            && asked.filter.contains(QStringLiteral("*.mp4")));
        QVERIFY(form->findChildren<VideoExportDialog *>().isEmpty());
    }

    void followsTheExport_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("qualityName");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("told");
        QTest::newRow("made, small")
            << "show.webm" << 0 << "small" << false << QStringLiteral("is made, 0:12 long.");
        QTest::newRow("made, high")
            << "high.mp4" << 2 << "high" << false << QStringLiteral("is made, 0:12 long.");
        QTest::newRow("failed") << "fail.mp4" << 1 << "standard" << false
                                << QStringLiteral("The page \"River\" cannot be shown.");
        QTest::newRow("cancelled") << "cancelled.webm" << 1 << "standard" << true << QString();
    }

    void followsTheExport()
    {
        QFETCH(QString, video);
        QFETCH(int, quality);
        QFETCH(QString, qualityName);
        QFETCH(bool, cancel);
        QFETCH(QString, told);
        ScriptedPrompts prompts;
        const QString path = m_app.filePath(video);
        prompts.files.enqueue(path);
        // The dialog deletes itself when it is finished; the QPointer then turns null, which is
        // how the tests notice its end.
        QPointer<VideoExportDialog> dialog
            = VideoExportDialog::offer(Forms::main(), Module1::ProjectFile);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // First the quality, standard unless chosen otherwise; nothing runs yet.
        auto *qualities = dialog->findChild<QComboBox *>();
        QVERIFY(qualities);
        QCOMPARE(qualities->count(), 3);
        QCOMPARE(qualities->currentText(), QStringLiteral("Standard"));
        QCOMPARE(
            buttons(dialog), (QStringList {QStringLiteral("Cancel"), QStringLiteral("Export")}));
        QVERIFY(!dialog->job()->isRunning());
        qualities->setCurrentIndex(quality);
        QTest::mouseClick(button(dialog, QStringLiteral("Export")), Qt::LeftButton);

        auto *bar = dialog->findChild<QProgressBar *>();
        // The script stops at 40 % until it is released, so the checks that follow see a steady
        // state.
        QTRY_COMPARE(bar->value(), 40);
        QVERIFY(!qualities->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>()->text(), QStringLiteral("page 1 of 2, 40 %"));
        // Compares the whole command line, which ties the chosen index to the word passed on: 0 is
        // small, 1 standard, 2 high.
        QCOMPARE(called(),
            QStringLiteral("--export-video %1 %2 --quality %3")
                .arg(path, Module1::ProjectFile, qualityName));
        // The script's second argument is the video's path, so for show.webm it polls for
        // show.webm.go, and creating that file lets it finish. The cancelled row never creates
        // one.
        if (cancel)
            QTest::mouseClick(button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        else
            writeFixtureFile(path + QStringLiteral(".go"), ""); // the export goes on to its end
        if (cancel || video.contains(QStringLiteral("fail"))) {
            QTRY_VERIFY(!dialog);
            // A failure raises one warning with the text the process wrote; a cancelled export
            // ends without a word, as the user asked for it.
            QCOMPARE(prompts.messages().size(), cancel ? 0 : 1);
            if (!cancel) {
                QCOMPARE(prompts.messages()[0].icon, Prompts::Icon::Warning);
                QVERIFY2(prompts.messages()[0].text.contains(told),
                    qPrintable(prompts.messages()[0].text));
            }
            return;
        }

        // Made: the dialog tells it, with the length, and where to go from there.
        QTRY_VERIFY(dialog->findChild<QLabel *>()->text().contains(told));
        QCOMPARE(buttons(dialog),
            (QStringList {QStringLiteral("Close"), QStringLiteral("Play"),
                QStringLiteral("Show in Folder")}));
        QVERIFY(prompts.messages().isEmpty());
        QFile::remove(m_app.filePath(QStringLiteral("opened")));
        QTest::mouseClick(button(dialog, QStringLiteral("Play")), Qt::LeftButton);
        QTRY_COMPARE(called(QStringLiteral("opened")), path);
        // Both buttons write to the same file, so the old content is removed first; the next
        // comparison then depends on the second click alone.
        QFile::remove(m_app.filePath(QStringLiteral("opened")));
        QTest::mouseClick(button(dialog, QStringLiteral("Show in Folder")), Qt::LeftButton);
        // The folder that holds the video is handed to the opener, not the video itself.
        QTRY_COMPARE(called(QStringLiteral("opened")), m_app.path());
        QTest::mouseClick(button(dialog, QStringLiteral("Close")), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
    }

    // Closing the dialog while the export runs stops it, as Cancel does.
    void closedWhileRunning()
    {
        ScriptedPrompts prompts;
        prompts.files.enqueue(m_app.filePath(QStringLiteral("closed.webm")));
        QPointer<VideoExportDialog> dialog
            = VideoExportDialog::offer(Forms::main(), Module1::ProjectFile);
        QVERIFY(dialog);
        QTest::mouseClick(button(dialog, QStringLiteral("Export")), Qt::LeftButton);
        QTRY_COMPARE(dialog->findChild<QProgressBar *>()->value(), 40);
        // Escape asks for the export to stop but does not remove the dialog on the spot: it is
        // still there right after the key and goes a little later.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog);
        QTRY_VERIFY(!dialog);
        // The script's trap exits with 1 when it is told to terminate; an export stopped by the
        // user must not be reported as a failed one.
        QVERIFY(prompts.messages().isEmpty());
    }
};

ORVANTA_TEST_MAIN(tst_VideoExportDialog)
#include "tst_videoexportdialog.moc"

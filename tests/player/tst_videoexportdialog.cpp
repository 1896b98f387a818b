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

    QString called() const
    {
        QFile f(m_app.filePath(QStringLiteral("called")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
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
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        AppFolder::setPathForTesting(m_app.path());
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

        // Cancelling the save dialog starts nothing.
        ScriptedPrompts prompts;
        prompts.files.enqueue(std::nullopt);
        form->WB->actions().at(1)->trigger();
        QCOMPARE(prompts.shown.size(), 1);
        const FileDialogRequest &asked = prompts.shown[0].request;
        QCOMPARE(prompts.shown[0].kind, QStringLiteral("save"));
        QCOMPARE(asked.fileName, QStringLiteral("My Show.webm"));
        QVERIFY(asked.filter.contains(QStringLiteral("*.webm"))
            && asked.filter.contains(QStringLiteral("*.mp4")));
        QVERIFY(form->findChildren<VideoExportDialog *>().isEmpty());
    }

    void followsTheExport_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("told");
        QTest::newRow("made") << "show.webm" << false << int(Prompts::Icon::Information)
                              << QStringLiteral("is made, 0:12 long.");
        QTest::newRow("failed") << "fail.mp4" << false << int(Prompts::Icon::Warning)
                                << QStringLiteral("The page \"River\" cannot be shown.");
        QTest::newRow("cancelled") << "cancelled.webm" << true << -1 << QString();
    }

    void followsTheExport()
    {
        QFETCH(QString, video);
        QFETCH(bool, cancel);
        QFETCH(int, icon);
        QFETCH(QString, told);
        ScriptedPrompts prompts;
        const QString path = m_app.filePath(video);
        prompts.files.enqueue(path);
        QPointer<VideoExportDialog> dialog
            = VideoExportDialog::offer(Forms::main(), Module1::ProjectFile);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QTRY_COMPARE(dialog->value(), 40);
        QCOMPARE(dialog->labelText(), QStringLiteral("page 1 of 2, 40 %"));
        QCOMPARE(called(), QStringLiteral("--export-video %1 %2").arg(path, Module1::ProjectFile));
        if (cancel) {
            auto *button = dialog->findChild<QPushButton *>();
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            writeFixtureFile(path + QStringLiteral(".go"), ""); // the export goes on to its end
        }
        QTRY_VERIFY(!dialog);
        QCOMPARE(prompts.messages().size(), icon < 0 ? 0 : 1);
        if (icon >= 0) {
            QCOMPARE(int(prompts.messages()[0].icon), icon);
            QVERIFY2(
                prompts.messages()[0].text.contains(told), qPrintable(prompts.messages()[0].text));
        }
    }
};

ORVANTA_TEST_MAIN(tst_VideoExportDialog)
#include "tst_videoexportdialog.moc"

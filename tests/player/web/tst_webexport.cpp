/*
 * Runs WebExport against projects built on the spot in a temporary folder and looks at what is
 * left on disk. The project() helper writes a fresh two-page project for each call, and listing()
 * takes the before and after pictures that the tests compare. The refusals and the command line
 * are driven by tables, where a row's word picks the trap to set up and another column holds the
 * words the error must contain. The later tests go further: a second export over the leftovers of
 * a killed one, a child process cancelled through its dialog, and a finished page handed to a
 * Python script that drives chromium.
 */
#include "AppFolder.h"
#include "DataFolder.h"
#include "FixtureFile.h"
#include "ProjectFixture.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "WebExport.h"
#include "WebExportCommand.h"
#include "WebFolder.h"
#include "player/ExportRun.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// A show exported as a web page: refused where it would lose the user's
// files, written whole, and played in a real browser from the disk.
class tst_WebExport : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests and deleted with the test object, so each test works in a subfolder
    // of its own: "out-" plus the row's tag, "again", "cancelled" or "browser".
    QTemporaryDir m_dir;
    // Numbers the source folders: the first project goes to source1, the next to source2. A test
    // that damages its project therefore spoils it for no other.
    int m_projects = 0;

    // Two pages of their own text, read by the demo's agent to its music.
    QString project(bool withMusic = false)
    {
        // What fixture.write() returns is the path of the project file, and the tests pass it on
        // as it is. The texts below are quoted again in playsInChromium(), so a change of wording
        // has to be made in both places.
        ProjectFixture fixture;
        fixture.title = QStringLiteral("Nile");
        fixture.agentFile = QStringLiteral("Orvi.Agent");
        fixture.speed = 220;
        fixture.welcomePage = QStringLiteral("hello.htm");
        fixture.pages = {{QStringLiteral("Source"), QStringLiteral("source.htm")},
            {QStringLiteral("Delta"), QStringLiteral("delta.txt")}};
        const QString folder = m_dir.filePath(QStringLiteral("source%1").arg(++m_projects));
        writeFixtureFile(folder + QStringLiteral("/hello.htm"),
            "<!DOCTYPE html><html><body><h1>Hello river</h1><p>The Nile is the longest river. "
            "It flows north into the sea.</p></body></html>");
        // Each attempt has its own try, so one that is refused does not keep the next from being
        // made. The last statement marks the page's body once all three are behind it, which tells
        // a script that ran and was held back from one that never ran.
        writeFixtureFile(folder + QStringLiteral("/source.htm"),
            "<html><body><p>The Nile begins at Lake Victoria and runs through many lands.</p>"
            // A script that would take the show over, were it let.
            "<script>try { parent.document.title = 'owned'; } catch (e) {}"
            " try { parent.document.body.insertAdjacentHTML('beforeend', '<p id=owned></p>'); }"
            " catch (e) {} try { top.location.href = '#owned'; } catch (e) {}"
            " document.body.dataset.tried = 'all';</script></body></html>");
        writeFixtureFile(
            folder + QStringLiteral("/delta.txt"), "The delta is green.\nMany birds live there.\n");
        // The key is the file's name inside the data folder, the value is where to take it from.
        // The originals lie in the same folder that the project file is written to.
        for (const char *name : {"hello.htm", "source.htm", "delta.txt"})
            fixture.dataFiles.insert(QLatin1String(name), folder + u'/' + QLatin1String(name));
        const QString music
            = QStringLiteral(ORVANTA_TEST_APP_DIR "/demo/The Water Cycle_Data/music.wav");
        // Without the demo's sound file the project is written with no music at all, rather than
        // with a name that leads nowhere.
        if (withMusic && QFileInfo::exists(music)) {
            fixture.music = QStringLiteral("music.wav");
            fixture.dataFiles.insert(fixture.music, music);
        }
        return fixture.write(folder, QStringLiteral("Nile.Ovd"));
    }

    // Paths below the folder, hidden ones included, because the export's work folder, its
    // set-aside folder and its lock all have names that begin with a dot. The iterator promises no
    // order, so the list is sorted to make two of them comparable. Only names are recorded, not
    // contents, and a folder that does not exist gives an empty list.
    static QStringList listing(const QString &folder)
    {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next().mid(folder.size());
        entries.sort();
        return entries;
    }

    // A program that cannot be started or that crashes gives a negative result from execute(), so
    // it counts as a failure just like an exit code other than 0.
    static bool run(const QString &program, const QStringList &arguments)
    {
        return QProcess::execute(program, arguments) == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
    }

    // The first column selects the branch of refused() that sets the trap; the second is a piece
    // of the error expected. The tag names the row's output folder as well, so tags must differ
    // from one another. A word that no branch knows sets no trap, and the export then succeeds
    // where the test wants a refusal.
    void refused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named");
        QTest::newRow("folder holding other files") << "foreign"
                                                    << "holds other files";
        QTest::newRow("a file where the folder goes") << "file"
                                                      << "is not a folder";
        QTest::newRow("damaged project") << "damaged"
                                         << "record 4";
        QTest::newRow("folder that cannot be written") << "read-only"
                                                       << "Read-only file system";
        QTest::newRow("disk that fills up") << "full"
                                            << "No space left on device";
        QTest::newRow("folder inside the data folder") << "in data"
                                                       << "inside the project's data folder";
        QTest::newRow("folder that is the project file") << "project"
                                                         << "is the project file itself";
        QTest::newRow("folder that holds the project") << "holds project"
                                                       << "holds the project";
        QTest::newRow("the root folder") << "root"
                                         << "the root folder";
        QTest::newRow("no name") << "empty"
                                 << "No folder is named";
        QTest::newRow("the current folder, by its real path") << "current"
                                                              << "is the current folder";
        QTest::newRow("a hidden work folder that is not ours") << "foreign staging"
                                                               << "is not an export of Orvaplay";
        QTest::newRow("a hidden earlier folder that is not ours") << "foreign earlier"
                                                                  << "is not an export of Orvaplay";
        QTest::newRow("another export writing the folder") << "locked"
                                                           << "Another export is writing";
        QTest::newRow("music that is a FIFO") << "fifo"
                                              << "is not a regular file (it is a FIFO)";
    }

    void refused()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        if ((fault == u"read-only" || fault == u"full") && geteuid() != 0)
            QSKIP("mounting a read-only or a small disk needs root");
        // The local variable hides the method of the same name, hence this->. It is not const
        // because the FIFO row puts another project in its place.
        QString project = this->project();
        const QString parent = m_dir.filePath(QStringLiteral("out-") + QTest::currentDataTag());
        QDir().mkpath(parent);
        // Only the path is made here. The folder itself exists beforehand just in the row that
        // puts a letter in it, and in the "file" row a plain file takes its place.
        const QString folder = parent + QStringLiteral("/Show");
        // Room for the copy of the show's files, not for the speech.
        std::unique_ptr<SmallDisk> disk;
        if (fault == u"full") {
            // 96 * 1024 is 98304 bytes, mounted over the parent folder, so whatever the export
            // writes beside or inside "Show" has to fit in it.
            disk = std::make_unique<SmallDisk>(parent, 96 * 1024);
            if (!disk->isMounted())
                QSKIP(SmallDisk::whyNot());
        }
        if (fault == u"foreign")
            writeFixtureFile(folder + QStringLiteral("/letter.txt"), "Dear class,");
        if (fault == u"file")
            writeFixtureFile(folder, "not a folder");
        if (fault == u"damaged") {
            // Record 4's type word says text, its length runs past the record.
            QFile file(project);
            // ReadWrite keeps what the file holds, where WriteOnly alone would empty it. Records
            // are 128 bytes long and counted from one, so record 4 starts at byte 3 * 128 = 384;
            // four bytes are overwritten there and the rest stays as written.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(3 * 128));
            QVERIFY(file.write(QByteArray::fromHex("0800ff7f")) == 4);
        }
        QString mounted;
        // A failing QVERIFY returns from the function at once, so the unmount hangs on a scope
        // guard. It captures by reference and thus sees the name that is filled in further down;
        // while that is empty it does nothing.
        const auto unmount = qScopeGuard([&] {
            if (!mounted.isEmpty())
                run(QStringLiteral("umount"), {QStringLiteral("-l"), mounted});
        });
        if (fault == u"read-only") {
            // Root is not stopped by permission bits, so taking away write permission would prove
            // nothing. Binding the folder onto itself makes it a mount of its own, and the second
            // command can then turn that one mount read-only without touching the file system
            // around it.
            if (!run(QStringLiteral("mount"), {"--bind", parent, parent})
                || !run(QStringLiteral("mount"), {"-o", "remount,ro,bind", parent}))
                QSKIP("this machine does not let the test make a read-only bind mount");
            mounted = parent;
        }
        QString target = folder;
        // Taken before the FIFO row changes the project, so there it still means the first
        // project's data folder. The FIFO project lies under the parent folder and is covered by
        // that listing instead.
        const QString data = DataFolder::forProject(project);
        if (fault == u"in data")
            target = data + QStringLiteral("web");
        if (fault == u"project")
            target = project;
        if (fault == u"holds project")
            target = QFileInfo(project).path();
        if (fault == u"root")
            target = QStringLiteral("/");
        if (fault == u"empty")
            target = QString();
        const QString current = QDir::currentPath();
        // The current folder belongs to the whole process, so it is put back however the test
        // ends; otherwise later rows and tests would run from this row's folder.
        const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
        if (fault == u"current") {
            QVERIFY(QDir::setCurrent(parent));
            // The expected text grows from "is the current folder" to the full sentence with the
            // path in quotes. The canonical path is used because the temporary folder may be
            // reached through a symbolic link.
            target = QStringLiteral(".");
            // The message names the folder, not ".".
            named = QStringLiteral("The folder \"%1\" %2")
                        .arg(QFileInfo(parent).canonicalFilePath(), named);
        }
        // For a target called "Show" the neighbours are ".Show.exporting", ".Show.earlier" and
        // ".Show.lock". These two rows plant a folder under such a name without the marker file;
        // replacesAnEarlierExportWhole() plants the same names with the marker and expects them to
        // be cleared away.
        if (fault == u"foreign staging")
            writeFixtureFile(parent + QStringLiteral("/.Show.exporting/mine.txt"), "mine");
        if (fault == u"foreign earlier")
            writeFixtureFile(parent + QStringLiteral("/.Show.earlier/mine.txt"), "mine");
        // Making the object creates no file; tryLock() does, and only in the "locked" row. The
        // lock is then held to the end of the test, so its file appears in both listings.
        QLockFile other(parent + QStringLiteral("/.Show.lock"));
        if (fault == u"locked")
            QVERIFY(other.tryLock(0));
        if (fault == u"fifo") {
            ProjectFixture fixture;
            fixture.music = QStringLiteral("tune.wav");
            QDir().mkpath(parent + QStringLiteral("/src"));
            project = fixture.write(parent + QStringLiteral("/src"), QStringLiteral("Fifo.Ovd"));
            // Opening a FIFO for reading waits until somebody opens it for writing, and here
            // nobody does. An export that simply opened its music would hang instead of failing,
            // so it has to look at the kind of file first.
            QVERIFY(mkfifo(QFile::encodeName(DataFolder::forProject(project) + fixture.music), 0600)
                == 0);
        }
        // Taken after every trap is set, so the planted files belong to the expected state and
        // only what the export adds or removes shows up as a difference.
        const QStringList before = listing(parent);
        const QStringList dataBefore = listing(data);

        WebExport exporter;
        QString error;
        QVERIFY(!exporter.run(project, target, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        // Nothing of the user's is touched, and no half export is left.
        QCOMPARE(listing(parent), before);
        QCOMPARE(listing(data), dataBefore);
        // The listings compare names only, so a letter overwritten with other text would pass
        // them; this reads it back.
        if (fault == u"foreign") {
            QFile letter(folder + QStringLiteral("/letter.txt"));
            QVERIFY(letter.open(QIODevice::ReadOnly));
            QCOMPARE(letter.readAll(), QByteArray("Dear class,"));
        }
    }

    // The option may stand anywhere; what else is given is named in the refusal.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder"); // "" when refused
        QTest::addColumn<QString>("refusal");
        // The option takes no value of its own: of the names left over, the first is the folder
        // and the second the project. After "--" even "--Web" counts as a name.
        QTest::newRow("option first") << QStringList {"--export-web", "Web", "Show.Ovd"} << "Web"
                                      << "";
        QTest::newRow("option between") << QStringList {"Web", "--export-web", "Show.Ovd"} << "Web"
                                        << "";
        QTest::newRow("option last") << QStringList {"Web", "Show.Ovd", "--export-web"} << "Web"
                                     << "";
        QTest::newRow("names like options after --")
            << QStringList {"--export-web", "--", "--Web", "Show.Ovd"} << "--Web"
            << "";
        QTest::newRow("three names") << QStringList {"x", "--export-web", "Web", "Show.Ovd"} << ""
                                     << "a folder and a project, 3 given";
        // Here "640x360" would be a third name, yet the refusal must speak of the unknown option
        // and not of the number of names.
        QTest::newRow("a frame size")
            << QStringList {"--export-web", "Web", "Show.Ovd", "--size", "640x360"} << ""
            << "\"--size\" is not known with --export-web";
        QTest::newRow("a video too")
            << QStringList {"--export-web", "Web", "--export-video", "Show.Ovd"} << ""
            << "one at a time";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, refusal);
        QString error;
        const auto names = WebExportCommand::parse(arguments, &error);
        // An empty refusal stands for a row that must be accepted, and names is then set.
        QCOMPARE(bool(names), refusal.isEmpty());
        if (names) {
            QCOMPARE(names->folder, folder);
            QCOMPARE(names->project, QStringLiteral("Show.Ovd"));
        } else {
            QVERIFY2(error.contains(refusal), qPrintable(error));
        }
    }

    void replacesAnEarlierExportWhole()
    {
        const QString project = this->project();
        const QString folder = m_dir.filePath(QStringLiteral("again/Show"));
        QString error;
        QVERIFY2(WebExport().run(project, folder, &error), qPrintable(error));
        QVERIFY(QFileInfo(folder + QStringLiteral("/index.html")).isFile());
        QVERIFY(QFileInfo(folder + u'/' + QLatin1String(WebFolder::MarkerName)).isFile());
        // An export killed between its two renames: the earlier one set aside,
        // the new one half written. A file put in the earlier one since.
        writeFixtureFile(folder + QStringLiteral("/stale.txt"), "old");
        // The stale file was written before this rename, so it now lies in the set-aside folder.
        // Were that folder put back or merged into the new export, the file would turn up in
        // "Show" again.
        QVERIFY(QDir().rename(folder, m_dir.filePath(QStringLiteral("again/.Show.earlier"))));
        writeFixtureFile(m_dir.filePath(QStringLiteral("again/.Show.exporting/half.js")), "half");
        writeFixtureFile(m_dir.filePath(QStringLiteral("again/.Show.exporting/")
                             + QLatin1String(WebFolder::MarkerName)),
            "ours");

        QStringList progress;
        WebExport again;
        again.onProgress = [&](const WebExport::Progress &p) { progress << p.step; };
        QVERIFY2(again.run(project, folder, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/stale.txt")));
        // Hidden entries are asked for too, so a work folder, a set-aside folder or a lock left
        // behind would each make this fail.
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("again")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList {QStringLiteral("Show")});
        // The welcome page is not counted: the two are Source and Delta, and the welcome page's
        // speech has a file of its own name in the list below.
        QVERIFY(progress.contains(QStringLiteral("page 2 of 2 is ready")));
        // size() is 0 for a file that does not exist, so one check catches both a missing file and
        // an empty one.
        for (const char *file :
            {"index.html", "orvanta/show.js", "orvanta/player.js", "orvanta/speech/welcome.ogg",
                "orvanta/speech/page-1.ogg", "orvanta/speech/page-2.ogg", "orvanta/agent/skin.png",
                "orvanta/agent/mouth.png", "show/source.htm", "show/delta.txt"})
            QVERIFY2(QFileInfo(folder + u'/' + QLatin1String(file)).size() > 0, file);
    }

    void cancelledInTheMiddleLeavesNothing()
    {
        // The player's Cancel, on the child export it runs.
        const QString parent = m_dir.filePath(QStringLiteral("cancelled"));
        QDir().mkpath(parent);
        ExportRun run(QStringLiteral("Export"), QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"),
            {QStringLiteral("--export-web"), parent + QStringLiteral("/Show"), project()}, nullptr);
        QSignalSpy finished(&run, &ExportRun::finished);
        run.start();
        // Waits, with the event loop running, until the child has reported some progress, so that
        // Cancel strikes an export already at work and not one still starting.
        QTRY_VERIFY_WITH_TIMEOUT(run.dialog()->value() > 0, 30000);
        QVERIFY(!run.dialog()->labelText().isEmpty());
        auto *cancel = run.dialog()->findChild<QPushButton *>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(
            finished.first().first().value<ExportRun::Outcome>(), ExportRun::Outcome::Cancelled);
        // An empty list means that neither "Show" nor any hidden work folder or lock outlived the
        // child process.
        QCOMPARE(listing(parent), QStringList());
    }

    void playsInChromium()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty()
            || python.isEmpty())
            QSKIP("the browser test needs chromium and python3 (scripts/setup-debian.sh)");
        // The space in the name is part of the test, as the page is opened from this path.
        const QString folder = m_dir.filePath(QStringLiteral("browser/Nile show"));
        QString error;
        WebExport exporter;
        QStringList warnings;
        exporter.onWarning = [&](const QString &w) { warnings << w; };
        QVERIFY2(exporter.run(project(true), folder, &error), qPrintable(error));
        // An export can succeed and still warn, so success alone is not enough here.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));

        // What the script is told to look for, taken from project(): the title, the page names in
        // order and a phrase from each text. "Lake Victoria" stands in source.htm, "Many birds
        // live there" in delta.txt.
        const QJsonObject expected {{"title", "Nile"}, {"pages", QJsonArray {"Source", "Delta"}},
            {"welcome", "The Nile is the longest river"},
            {"texts", QJsonArray {"Lake Victoria", "Many birds live there"}}, {"music", true},
            {"link", "delta.txt"}, {"hostile", true}, {"windowTitle", "Orvanta of :Nile"}};
        QProcess check;
        // Errors from the script, such as a Python traceback, come out in the same stream as its
        // report, so readAll() further down holds both.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(python,
            {QStringLiteral(ORVANTA_TEST_SOURCE_DIR "/check_show.py"), folder,
                QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact))});
        // Three minutes instead of Qt's usual 30 seconds, since a whole show is played. It also
        // gives false if python could not be started.
        QVERIFY(check.waitForFinished(180000));
        const QByteArray output = check.readAll();
        qInfo().noquote() << output;
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
            output.constData());
    }
};

ORVANTA_TEST_MAIN(tst_WebExport)
#include "tst_webexport.moc"

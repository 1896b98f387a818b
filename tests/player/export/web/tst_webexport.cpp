/*
 * Exports small shows with WebExport and checks what reaches the disk. The export tests mostly
 * have project() write a fresh show into the shared temporary folder, export it to a folder of
 * their own there, and compare listings, file contents or error text. Cancelling and the project
 * name that is not UTF-8 go through the Orvaplay program instead, and two tests hand the finished
 * folder to a python script that needs chromium. Parsing the command line and choosing a text
 * page's type are tested without any export. Rows that need root, a mount or a browser skip where
 * these are not to be had.
 */
#include "AppFolder.h"
#include "ByteArguments.h"
#include "DataFolder.h"
#include "ExportRun.h"
#include "FixtureFile.h"
#include "NarrationFixture.h"
#include "OpusFile.h"
#include "ProjectFixture.h"
#include "SmallDisk.h"
#include "SoundFile.h"
#include "TestMain.h"
#include "WebCommandLine.h"
#include "WebExport.h"
#include "WebFolder.h"
#include "WebPageSource.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A show exported as a web page: refused where it would lose the user's
// files, written whole, and played in a real browser from the disk.
class tst_WebExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the source folders, source1, source2 and so on. Tests damage, rename and link their
    // projects, so no two may share one.
    int m_projects = 0;

    // Two pages of their own text read by the demo's agent, with music, a
    // start video or no agent when asked.
    enum Extra { Music = 1, Video = 2, NoAgent = 4 };
    // Writes a new show and returns what fixture.write gives, which the tests use as the project
    // file's path. The extras are bits to be joined: Music | Video | NoAgent is 7. Other tests
    // quote the page texts below word for word, so a change here has to be made there too.
    QString project(int extras = 0)
    {
        const bool withMusic = extras & Music;
        const bool withVideo = extras & Video;
        ProjectFixture fixture;
        fixture.title = QStringLiteral("Nile");
        fixture.agentFile = extras & NoAgent ? QString() : QStringLiteral("Orvi.Agent");
        fixture.speed = 220;
        fixture.welcomePage = QStringLiteral("hello.htm");
        fixture.pages = {{QStringLiteral("Source"), QStringLiteral("source.htm")},
            {QStringLiteral("Delta"), QStringLiteral("delta.txt")}};
        const QString folder = m_dir.filePath(QStringLiteral("source%1").arg(++m_projects));
        writeFixtureFile(folder + QStringLiteral("/hello.htm"),
            "<!DOCTYPE html><html><body><h1>Hello river</h1><p>The Nile is the longest river. "
            "It flows north into the sea.</p></body></html>");
        // Every step of the script has its own try, so one the browser blocks does not keep the
        // next from running. The mark in dataset.tried comes last and shows that the script got to
        // its end.
        writeFixtureFile(folder + QStringLiteral("/source.htm"),
            "<html><body><p>The Nile begins at Lake Victoria and runs through many lands.</p>"
            // A script that would take the show over, were it let.
            "<script>try { parent.document.title = 'owned'; } catch (e) {}"
            " try { parent.document.body.insertAdjacentHTML('beforeend', '<p id=owned></p>'); }"
            " catch (e) {} try { top.location.href = '#owned'; } catch (e) {}"
            " document.body.dataset.tried = 'all';</script></body></html>");
        writeFixtureFile(
            folder + QStringLiteral("/delta.txt"), "The delta is green.\nMany birds live there.\n");
        // Maps the name a file has in the show to the place it is taken from; the music and the
        // video are added to the same map.
        for (const char *name : {"hello.htm", "source.htm", "delta.txt"})
            fixture.dataFiles.insert(QLatin1String(name), folder + u'/' + QLatin1String(name));
        const QString music
            = QStringLiteral(ORVANTA_TEST_APP_DIR "/demo/The Water Cycle_Data/music.wav");
        // Where the demo's music has not been built, the show is written without any, while
        // playsInChromium still expects to find it.
        if (withMusic && QFileInfo::exists(music)) {
            fixture.music = QStringLiteral("music.wav");
            fixture.dataFiles.insert(fixture.music, music);
        }
        if (withVideo) {
            fixture.startVideo = QStringLiteral("intro.ogv");
            fixture.dataFiles.insert(fixture.startVideo,
                QStringLiteral(ORVANTA_TEST_SOURCE_DIR "/../../fixtures/short.ogv"));
        }
        return fixture.write(folder, QStringLiteral("Nile.Ovd"));
    }

    // Runs one of the browser checks beside this suite; skips without a browser.
    static void checkInChromium(const char *script, const QStringList &arguments)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // QSKIP and QVERIFY return from this helper only, not from the test that called it, so
        // both callers call it as their last step.
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty()
            || python.isEmpty())
            QSKIP("the browser test needs chromium and python3 (scripts/setup-debian.sh)");
        QProcess check;
        // With both channels in one, a python traceback on the error channel also ends up in the
        // failure message below.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(python,
            QStringList {QStringLiteral(ORVANTA_TEST_SOURCE_DIR "/") + QLatin1String(script)}
                + arguments);
        // Waits up to three minutes. It is false as well when python could not be started at all.
        QVERIFY(check.waitForFinished(180000));
        const QByteArray output = check.readAll();
        qInfo().noquote() << output;
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
            output.constData());
    }

    // Lists names below folder with their leading slash, such as "/Show/letter.txt", hidden ones
    // included so that work folders and lock files show up. QDirIterator promises no order, hence
    // the sort. Only names are compared this way, not what the files hold, and a folder that does
    // not exist gives an empty list.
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

    // Waits for the program to end. QProcess::execute gives a negative number when it cannot start
    // or crashes, so a machine without mount counts as a failure just like one that refuses.
    static bool run(const QString &program, const QStringList &arguments)
    {
        return QProcess::execute(program, arguments) == 0;
    }

    // Every file below folder by the bytes of its name, "%E9" for a byte that is
    // no ASCII, as Qt lists no name that is not UTF-8.
    static QStringList bytesListing(const QString &folder)
    {
        QStringList entries;
        std::error_code ec;
        const fs::path root = QFile::encodeName(folder).toStdString();
        // The error_code forms do not throw: a missing folder or a failed step ends the walk, and
        // the list comes out empty or short.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end;
             it.increment(ec)) {
            // Folders are left out, so an empty one would not show. A file is given by its path
            // below root, and the byte 0xE9 in its name turns into "%E9", as the expected lists
            // spell it.
            if (!it->is_directory())
                entries << QString::fromLatin1(
                    QByteArray::fromStdString(it->path().lexically_relative(root).string())
                        .toPercentEncoding("/._- "));
        }
        entries.sort();
        return entries;
    }

    // Whether any file below folder holds the bytes.
    static bool holds(const QString &folder, const QByteArray &bytes)
    {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(QFile::encodeName(folder).toStdString(), ec), end;
             !ec && it != end; it.increment(ec)) {
            QFile file(QFile::decodeName(QByteArray::fromStdString(it->path().string())));
            // Asking for a regular file follows links, so bytes reached through an exported link
            // to a file count as held too.
            if (it->is_regular_file() && file.open(QIODevice::ReadOnly)
                && file.readAll().contains(bytes))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
    }

    // The fault tells refused() what to set up, and named is a piece of the message the user must
    // get. The row's tag becomes part of a folder name there, so tags have to differ and hold no
    // slash.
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
        QString project = this->project();
        // Only the parent is made here. Show itself stays absent unless the fault puts something
        // there, so an export that left anything behind would stand out in the listing.
        const QString parent = m_dir.filePath(QStringLiteral("out-") + QTest::currentDataTag());
        QDir().mkpath(parent);
        const QString folder = parent + QStringLiteral("/Show");
        // Room for the copy of the show's files, not for the speech.
        std::unique_ptr<SmallDisk> disk;
        if (fault == u"full") {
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
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Records are 128 bytes long and counted from 1, so record 4 starts at 3 * 128 = 384.
            // ReadWrite keeps the rest of the file as it was; WriteOnly would have emptied it.
            QVERIFY(file.seek(3 * 128));
            QVERIFY(file.write(QByteArray::fromHex("0800ff7f")) == 4);
        }
        QString mounted;
        // A failed QVERIFY returns early, and a mount left in place would keep QTemporaryDir from
        // removing the folder. So the guard stands before the mount is made and does nothing while
        // mounted is empty. The option -l detaches the mount even if something still has it in
        // use.
        const auto unmount = qScopeGuard([&] {
            if (!mounted.isEmpty())
                run(QStringLiteral("umount"), {QStringLiteral("-l"), mounted});
        });
        if (fault == u"read-only") {
            // Two steps, since Linux ignores "ro" while a bind mount is being made and takes it
            // only on a remount. Binding the folder onto itself gives it a mount of its own, so
            // that the remount makes this folder read-only and not the whole file system.
            if (!run(QStringLiteral("mount"), {"--bind", parent, parent})
                || !run(QStringLiteral("mount"), {"-o", "remount,ro,bind", parent}))
                QSKIP("this machine does not let the test make a read-only bind mount");
            mounted = parent;
        }
        QString target = folder;
        // Names are added to this path without a slash, here and for the FIFO, so it has to end in
        // one.
        const QString data = DataFolder::forProject(project);
        if (fault == u"in data")
            target = data + QStringLiteral("web");
        if (fault == u"project")
            target = project;
        if (fault == u"holds project")
            target = QFileInfo(project).path();
        // This is the real root folder, and run is really called on it, at times as root. The
        // refusal has to come before the first write.
        if (fault == u"root")
            target = QStringLiteral("/");
        if (fault == u"empty")
            target = QString();
        const QString current = QDir::currentPath();
        // The current folder belongs to the whole process. Without this, later tests would go on
        // in a folder of this row's, even after a failed check.
        const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
        if (fault == u"current") {
            QVERIFY(QDir::setCurrent(parent));
            target = QStringLiteral(".");
            // The message names the folder, not ".".
            named = QStringLiteral("The folder \"%1\" %2")
                        .arg(QFileInfo(parent).canonicalFilePath(), named);
        }
        // An export of Show keeps its work in .Show.exporting and sets the old one aside as
        // .Show.earlier, both beside it. The two planted here lack the marker file, so they may be
        // the user's own and must not be cleared away. replacesAnEarlierExportWhole has the
        // opposite case, with the marker.
        if (fault == u"foreign staging")
            writeFixtureFile(parent + QStringLiteral("/.Show.exporting/mine.txt"), "mine");
        if (fault == u"foreign earlier")
            writeFixtureFile(parent + QStringLiteral("/.Show.earlier/mine.txt"), "mine");
        // Making the QLockFile takes no lock yet and writes no file; only tryLock does, and 0
        // means it does not wait. The lock is then held until the test returns, so the exporter
        // meets it throughout its run.
        QLockFile other(parent + QStringLiteral("/.Show.lock"));
        if (fault == u"locked")
            QVERIFY(other.tryLock(0));
        // Swaps in a project whose music is a FIFO. Opening one to read waits until somebody
        // writes to it, and nobody does here, so an exporter that opened the file before looking
        // at its kind would hang.
        if (fault == u"fifo") {
            ProjectFixture fixture;
            fixture.music = QStringLiteral("tune.wav");
            QDir().mkpath(parent + QStringLiteral("/src"));
            project = fixture.write(parent + QStringLiteral("/src"), QStringLiteral("Fifo.Ovd"));
            QVERIFY(mkfifo(QFile::encodeName(DataFolder::forProject(project) + fixture.music), 0600)
                == 0);
        }
        // Taken after all the setting up, so that the planted files, and the lock in its row, are
        // part of what must still be there. Any name added or gone makes the lists differ.
        const QStringList before = listing(parent);
        const QStringList dataBefore = listing(data);

        WebExport exporter;
        QString error;
        QVERIFY(!exporter.run(project, target, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        // Nothing of the user's is touched, and no half export is left.
        QCOMPARE(listing(parent), before);
        QCOMPARE(listing(data), dataBefore);
        // The listings compare names alone, so the letter is read back to see that its text was
        // not replaced.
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
        QTest::newRow("option first") << QStringList {"--export-web", "Web", "Show.Ovd"} << "Web"
                                      << "";
        QTest::newRow("option between") << QStringList {"Web", "--export-web", "Show.Ovd"} << "Web"
                                        << "";
        QTest::newRow("option last") << QStringList {"Web", "Show.Ovd", "--export-web"} << "Web"
                                     << "";
        // After "--" a word is a name even if it begins with dashes, so "--Web" is the folder here
        // and not an unknown option.
        QTest::newRow("names like options after --")
            << QStringList {"--export-web", "--", "--Web", "Show.Ovd"} << "--Web"
            << "";
        QTest::newRow("three names") << QStringList {"x", "--export-web", "Web", "Show.Ovd"} << ""
                                     << "a folder and a project, 3 given";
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
        const auto names = WebCommandLine::parse(arguments, &error);
        // Each row fills in either the folder or the refusal. An empty refusal thus means that
        // parsing has to succeed, and the other rows must fail with that text in the error.
        QCOMPARE(bool(names), refusal.isEmpty());
        if (names) {
            QCOMPARE(names->folder, folder);
            QCOMPARE(names->project, QStringLiteral("Show.Ovd"));
        } else {
            QVERIFY2(error.contains(refusal), qPrintable(error));
        }
    }

    // The web folder holds what the show uses of its data folder and nothing
    // else: no unused file, nothing a link leads out to, nothing of a data
    // folder that is itself a link. No name stops it, in any encoding.
    void takesOnlyWhatTheShowUses_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected"); // below show/; empty: refused
        // Names are written the way bytesListing gives them. Missing from this list, and so not to
        // be exported, are unused.png, old/unused.htm, the résumé, and both links called leak.png.
        QTest::newRow("an ordinary data folder")
            << "ordinary"
            << QStringList {"cells.png", "delta.txt", "hello.htm", "img/a.png", "img/b.png",
                   "source.htm", "source_files/x.png", "caf%E9.png"};
        QTest::newRow("a data folder that links elsewhere") << "linked" << QStringList();
        QTest::newRow("a data folder that links to the canary's folder")
            << "linked to the canary" << QStringList();
        QTest::newRow("a Latin-1 project name")
            << "latin-1" << QStringList {"delta.txt", "hello.htm", "source.htm"};
    }

    void takesOnlyWhatTheShowUses()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        // bytesListing sorts the encoded names, and the rows are not in that order: "caf%E9.png"
        // stands last above but sorts first.
        expected.sort();
        const QString projectPath = project();
        const QString source = QFileInfo(projectPath).path();
        const QString data = source + QStringLiteral("/Nile_Data");
        const QByteArray canary = "CANARY 7f3a: never exported";
        const QString canaryFile
            = writeFixtureFile(source + QStringLiteral("/private/canary.txt"), canary);
        const QByteArray rawData = QFile::encodeName(data);
        if (setup == u"ordinary") {
            // The page names its pictures in several ways: src, a style's url(), srcset and a
            // percent-escaped byte. Those must all be found. It also names a link that leads to
            // the canary and a path that climbs out of the data folder, and neither of these may
            // be followed.
            writeFixtureFile(data + QStringLiteral("/source.htm"),
                "<html><body><p>The Nile begins at Lake Victoria.</p><img src=\"cells.png\">"
                "<p style=\"background: url(img/a.png)\"></p><img srcset=\"img/b.png 2x\">"
                "<img src=\"caf%E9.png\"><img src=\"leak.png\"><img src=\"../private/canary.txt\">"
                "<img src=\"source_files/x.png\"></body></html>");
            for (const char *name : {"cells.png", "img/a.png", "img/b.png", "source_files/x.png",
                     "unused.png", "old/unused.htm"})
                writeFixtureFile(data + u'/' + QLatin1String(name), name);
            QVERIFY(QFile::link(canaryFile, data + QStringLiteral("/leak.png")));
            // No page names this link, but it lies beside x.png, which one does. It would come
            // along if the whole of source_files were copied for the sake of that picture.
            QVERIFY(QFile::link(canaryFile, data + QStringLiteral("/source_files/leak.png")));
            for (const QByteArray &name :
                {QByteArray("/caf\xe9.png"), QByteArray("/r\xe9sum\xe9.txt")}) {
                // fopen takes the bytes as they are. A QString name would be encoded as UTF-8 on
                // the way to the disk, and a lone 0xE9 cannot come out of that.
                FILE *f = fopen((rawData + name).constData(), "w");
                QVERIFY(f);
                fclose(f);
            }
        } else if (setup.startsWith(u"linked")) {
            // The data folder moved elsewhere, a link in its place.
            const QString elsewhere = setup == u"linked" ? source + QStringLiteral("/elsewhere")
                                                         : source + QStringLiteral("/private");
            // The whole folder can be renamed to a place that does not exist yet. The canary's
            // folder already does, so there the three files move one by one, and rmdir then
            // succeeds only if nothing else was in the data folder.
            if (setup == u"linked") {
                QVERIFY(QDir().rename(data, elsewhere));
            } else {
                for (const char *name : {"hello.htm", "source.htm", "delta.txt"})
                    QVERIFY(QFile::rename(
                        data + u'/' + QLatin1String(name), elsewhere + u'/' + QLatin1String(name)));
                QVERIFY(QDir().rmdir(data));
            }
            QVERIFY(QFile::link(elsewhere, data));
        }

        const QString out = m_dir.filePath(QStringLiteral("only-") + QTest::currentDataTag());
        // The common start of both names in Latin-1. The project file and its data folder are
        // renamed together, as the folder is found by the project's name.
        const QByteArray raw = QFile::encodeName(source) + "/Caf\xe9";
        // Qt lists no name that is not UTF-8, so QTemporaryDir would leave them.
        const auto clear = qScopeGuard([&] {
            std::error_code ec;
            fs::remove_all(QFile::encodeName(out).toStdString(), ec);
            fs::remove(rawData.toStdString() + "/caf\xe9.png", ec);
            fs::remove(rawData.toStdString() + "/r\xe9sum\xe9.txt", ec);
            fs::remove_all((raw + "_Data").toStdString(), ec);
            fs::remove((raw + ".Ovd").toStdString(), ec);
        });
        QString error;
        if (setup == u"latin-1") {
            QCOMPARE(
                ::rename(QFile::encodeName(projectPath).constData(), (raw + ".Ovd").constData()),
                0);
            QCOMPARE(::rename(rawData.constData(), (raw + "_Data").constData()), 0);
            QByteArray messages;
            // WebExport::run takes a QString, which cannot carry this name's lone 0xE9, so the
            // export goes through the program with its arguments as bytes: the folder first, then
            // the project.
            QCOMPARE(runWithByteArguments(ORVANTA_TEST_APP_DIR "/Orvaplay",
                         {"--export-web", QFile::encodeName(out), raw + ".Ovd"}, &messages),
                0);
        } else {
            // An empty expected list stands for a refusal, so run has to fail for just those rows.
            QCOMPARE(WebExport().run(projectPath, out, &error), !expected.isEmpty());
        }
        if (expected.isEmpty()) {
            // The message has to name the data folder itself as the link, not some file inside it.
            // As nothing was written, there is no show folder to list and the test ends here.
            QVERIFY2(
                error.contains(QStringLiteral("\"%1\" is a link").arg(data)), qPrintable(error));
            QVERIFY(!QFileInfo::exists(out));
            return;
        }
        // Equal lists tell of a file too many as well as of one missing. The canary is then looked
        // for in the whole export, not just below show/.
        QCOMPARE(bytesListing(out + QStringLiteral("/show")), expected);
        QVERIFY(!holds(out, canary));
    }

    void replacesAnEarlierExportWhole()
    {
        const QString project = this->project();
        // Nothing in this test makes the folder "again", so the first export has to make the
        // parent along with Show.
        const QString folder = m_dir.filePath(QStringLiteral("again/Show"));
        QString error;
        QVERIFY2(WebExport().run(project, folder, &error), qPrintable(error));
        QVERIFY(QFileInfo(folder + QStringLiteral("/index.html")).isFile());
        QVERIFY(QFileInfo(folder + u'/' + QLatin1String(WebFolder::MarkerName)).isFile());
        // An export killed between its two renames: the earlier one set aside,
        // the new one half written. A file put in the earlier one since.
        writeFixtureFile(folder + QStringLiteral("/stale.txt"), "old");
        QVERIFY(QDir().rename(folder, m_dir.filePath(QStringLiteral("again/.Show.earlier"))));
        // Half a script together with the marker file: the marker is what lets the next export
        // throw this folder away, where the same folder without it is refused.
        writeFixtureFile(m_dir.filePath(QStringLiteral("again/.Show.exporting/half.js")), "half");
        writeFixtureFile(m_dir.filePath(QStringLiteral("again/.Show.exporting/")
                             + QLatin1String(WebFolder::MarkerName)),
            "ours");

        QStringList progress;
        WebExport again;
        again.onProgress = [&](const WebExport::Progress &p) { progress << p.step; };
        QVERIFY2(again.run(project, folder, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/stale.txt")));
        // Hidden names are listed too, so neither .Show.earlier nor .Show.exporting nor a lock
        // file may remain beside the finished folder.
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("again")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList {QStringLiteral("Show")});
        QVERIFY(progress.contains(QStringLiteral("page 2 of 2 is ready")));
        // QFileInfo gives size 0 for a file that does not exist, so the one comparison catches a
        // missing file and an empty one.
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
        // The export runs in a process of its own, and its signals arrive through the event loop.
        // The QTRY macros below keep that loop turning while they wait.
        ExportRun run(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvaplay"));
        QSignalSpy progressed(&run, &ExportRun::progressed);
        QSignalSpy finished(&run, &ExportRun::finished);
        QVERIFY(run.start(
            {QStringLiteral("--export-web"), parent + QStringLiteral("/Show"), project()}));
        // Waits for a progress above 0, so that the stop falls into work already begun. Stopped
        // sooner, the export might have nothing to clean up and the test would show nothing.
        QTRY_VERIFY_WITH_TIMEOUT(
            !progressed.isEmpty() && progressed.last().first().toInt() > 0, 30000);
        QVERIFY(!progressed.last().last().toString().isEmpty());
        run.stop();
        // Finished has to come once, and its outcome has to be Cancelled, so that a stop the user
        // asked for is not reported as a failed export.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(
            finished.first().first().value<ExportRun::Outcome>(), ExportRun::Outcome::Cancelled);
        // The listing covers hidden names, so the work folder and the lock must be gone as well as
        // Show.
        QCOMPARE(listing(parent), QStringList());
    }

    // Narrated pages carry their narration as their voice: one browsers play
    // as it is, one made into a file they do; the timeline follows its words.
    void narratedPages()
    {
        const QString projectPath = project();
        const QString data = QFileInfo(projectPath).path() + QStringLiteral("/Nile_Data/");
        const QString text
            = QStringLiteral("The Nile begins at Lake Victoria and runs through many lands.");
        // The pairs are start and length of words in the text: {4, 4} is "Nile" and {9, 6} is
        // "begins". Bursts of 500 ms with 500 ms of silence fill 4000 ms, so the four words begin
        // at 0, 1000, 2000 and 3000 ms.
        const NarrationTimeline kept = NarrationFixture::burstTimeline(
            text, {{0, 3}, {4, 4}, {9, 6}, {16, 2}}, 500, 500, 4000);
        const std::vector<qint16> tone = NarrationFixture::bursts(660, 48000, 500, 500, 4000);
        const QString opus
            = NarrationFiles::pathFor(data + QStringLiteral("source.htm"), QStringLiteral("opus"));
        QString error;
        OpusFile made;
        // The samples are 16 bits wide, hence twice as many bytes as samples. The steps are joined
        // by && so that the first to fail leaves its reason in error, and finish comes before the
        // export reads the file.
        QVERIFY2(made.open(opus, 48000, &error)
                && made.add(QByteArray(reinterpret_cast<const char *>(tone.data()),
                                qsizetype(tone.size() * 2)),
                    &error)
                && made.finish(&error),
            qPrintable(error));
        QVERIFY(kept.save(NarrationFiles::wordsPath(opus), &error));
        // The same tone for the second page, but kept as a WAV file, which the export has to turn
        // into Opus.
        NarrationFixture::write(data + QStringLiteral("delta.txt"), tone, 48000);

        const QString out = m_dir.filePath(QStringLiteral("narrated"));
        QVERIFY2(WebExport().run(projectPath, out, &error), qPrintable(error));
        QFile script(out + QStringLiteral("/orvanta/show.js"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray js = script.readAll();
        // show.js is a script with one object in it. Cutting from the first brace to the last
        // leaves plain JSON; if that fails to parse, pages is empty and the count below tells.
        const qsizetype from = js.indexOf('{');
        const QJsonArray pages
            = QJsonDocument::fromJson(js.mid(from, js.lastIndexOf('}') + 1 - from))
                  .object()
                  .value(QStringLiteral("pages"))
                  .toArray();
        QCOMPARE(pages.size(), 2);

        const QJsonObject source = pages[0].toObject();
        QCOMPARE(source.value(QStringLiteral("voice")).toString(),
            QStringLiteral("show/source.htm.narration.opus"));
        QVERIFY(QFileInfo(out + QStringLiteral("/show/source.htm.narration.opus")).size() > 0);
        const QJsonArray words = source.value(QStringLiteral("words")).toArray();
        // The words lie in one flat array, six numbers to a word, so four words make 24. The first
        // of each six is the word's start in milliseconds.
        QCOMPARE(words.size(), 4 * 6);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(words[i * 6].toInt(), i * 1000);

        // The other made into Opus, still the narration's tone, its copy left behind.
        const QJsonObject delta = pages[1].toObject();
        QCOMPARE(delta.value(QStringLiteral("voice")).toString(),
            QStringLiteral("orvanta/speech/page-2.ogg"));
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/show/delta.txt.narration.wav")));
        // Read at 16000 Hz, which makes 16 samples a millisecond; the measuring below counts on
        // that.
        const SoundFile::Result heard
            = SoundFile::read(out + QStringLiteral("/orvanta/speech/page-2.ogg"), 16000);
        QVERIFY2(heard.isValid(), qPrintable(heard.error));
        QVERIFY(std::abs(heard.durationMs() - 4000) < 100);
        const auto *s = reinterpret_cast<const qint16 *>(heard.samples.constData());
        // Goertzel's filter: how strongly one pitch sounds in the 300 ms from fromMs on, which is
        // 4800 samples. From 1100 it runs over samples 17600 to 22399. Dividing by 4800 gives
        // about half the height of a steady tone. It does not check the length, so the window has
        // to lie inside the sound.
        const auto level = [&](qint64 fromMs, double hz) {
            const double w = 2 * M_PI * hz / 16000;
            double s1 = 0, s2 = 0;
            for (qint64 i = fromMs * 16; i < (fromMs + 300) * 16; ++i) {
                const double v = s[i] + 2 * std::cos(w) * s1 - s2;
                s2 = s1;
                s1 = v;
            }
            return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / 4800;
        };
        // The second burst lasts from 1000 to 1500 ms and its silence to 2000. The windows 1100 to
        // 1400 and 1600 to 1900 keep 100 ms away from the edges, where the codec may smear the
        // sound.
        QVERIFY2(level(1100, 660) > 2000 && level(1600, 660) < 200,
            qPrintable(QStringLiteral("%1 and %2").arg(level(1100, 660)).arg(level(1600, 660))));
        // The mouth opens and shuts with each burst.
        QVERIFY(delta.value(QStringLiteral("mouth")).toArray().size() >= 2 * 8);
    }

    void playsInChromium()
    {
        // The space in the folder's name is there on purpose to be kept: the pages must also load
        // from a path that needs escaping in a URL.
        const QString folder = m_dir.filePath(QStringLiteral("browser/Nile show"));
        QString error;
        WebExport exporter;
        QStringList warnings;
        exporter.onWarning = [&](const QString &w) { warnings << w; };
        QVERIFY2(exporter.run(project(Music), folder, &error), qPrintable(error));
        // A run can succeed and still warn, so the warnings are checked apart and printed if there
        // are any.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));

        // What the browser should find, handed to the script as one compact JSON argument. The
        // title, the page names and the sentences are those project() writes, one phrase from the
        // welcome page and one from each of the two others.
        const QJsonObject expected {{"title", "Nile"}, {"pages", QJsonArray {"Source", "Delta"}},
            {"welcome", "The Nile is the longest river"},
            {"texts", QJsonArray {"Lake Victoria", "Many birds live there"}}, {"music", true},
            {"link", "delta.txt"}, {"hostile", true}, {"windowTitle", "Orvanta of :Nile"}};
        checkInChromium("check_show.py",
            {folder, QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact))});
    }

    // Without an agent, so that the show's beginning is its music.
    void startVideoGivesWayInChromium()
    {
        const QString folder = m_dir.filePath(QStringLiteral("video/Nile show"));
        QString error;
        QVERIFY2(
            WebExport().run(project(Music | Video | NoAgent), folder, &error), qPrintable(error));
        checkInChromium("check_video.py", {folder});
    }

    // Running text wraps in a proportional type; text laid out by its spaces
    // keeps letters of one width.
    void textPageType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("laidOut");
        QTest::newRow("running text") << "The delta is green.\nMany birds live there.\n" << false;
        // Gaps of two spaces that follow a full stop are a typing habit and must not be taken for
        // columns.
        QTest::newRow("two spaces after sentences")
            << "It rains.  Then the sun comes.\nThe sea is warm.  Clouds rise.\n"
            << false;
        // Two of the six lines are indented, each the first of its paragraph, and that alone does
        // not make a laid-out text.
        QTest::newRow("first lines of paragraphs indented")
            << "  Water falls as rain and\nruns to the sea, where it\nwarms in the sun.\n"
               "  Then it rises again\nas vapour and makes\nclouds over the land.\n"
            << false;
        QTest::newRow("a table in columns") << "Planet     Moons\nEarth      1\nMars       2\n"
                                            << true;
        QTest::newRow("columns by tabs") << "Name\tAge\nAnna\t11\nBen\t12\n" << true;
        // Here the indents vary from line to line and carry the order of the clauses, so they have
        // to line up.
        QTest::newRow("a licence's indented clauses")
            << "    TERMS OF USE\n\n  1. You may copy it.\n     Keep this notice.\n"
               "  2. You may share it.\n     Say who made it.\n"
            << true;
        QTest::newRow("empty") << "" << false;
    }

    void textPageType()
    {
        QFETCH(QString, text);
        QFETCH(bool, laidOut);
        // Works on bytes handed to it, with the encoding, the name and the folder given as text,
        // so no file is needed.
        const QString html = WebPageSource::html(WebPageSource::Kind::Text, text.toUtf8(),
            QStringLiteral("utf-8"), QStringLiteral("notes.txt"), QStringLiteral("show/"));
        // Checked both ways: the word must be in a laid-out page and must be nowhere in the
        // others, not even in a style that goes unused.
        QCOMPARE(html.contains(u"monospace"), laidOut);
        QVERIFY(html.contains(u"font-size: 1rem"));
        // The text has to stand in the page in one piece, with its line breaks and runs of spaces.
        // For the empty row this holds by itself, since every string contains the empty one.
        QVERIFY(html.contains(text.toHtmlEscaped()));
    }
};

ORVANTA_TEST_MAIN(tst_WebExport)
#include "tst_webexport.moc"

// Building a project: what lands in the data folder, what the project file holds,
// and that a failure at any point leaves the earlier project exactly as it was.
#include "DataFolder.h"
#include "FixtureFile.h"
#include "ProjectDocument.h"
#include "ProjectReader.h"
#include "SmallDisk.h"
#include "authoring/ProjectBuild.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// Every file below a folder, by relative path, with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The map sorts by path, so keys() can be compared with a sorted list whatever order the disk
    // returns, and comparing two maps checks names and contents together.
    QMap<QString, QByteArray> files;
    // Hidden files are included so that stray working files show up. Empty folders leave no entry,
    // and linked folders are not entered, since FollowSymlinks is not set.
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// Runs a command as root may; false when mounting is not allowed here.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A program that does not start, runs longer than ten seconds, crashes or returns a non-zero
    // code gives false, so a caller need not tell these cases apart.
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// Runs real builds on disk and compares folders before and after. init() gives each test, and each
// row of a data-driven test, its own source and target folders, so nothing left by one can affect
// the next. Most tests write files below m_src, call build() and check a snapshot of the data
// folder, then use leftovers() to see that no working files remain in the target.
class tst_ProjectBuild : public QObject
{
    Q_OBJECT

private:
    // Owns the folder that holds everything a test writes. Replacing it in init() deletes the
    // previous folder with its contents, and the last one goes with the test object.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Both folder paths end in a slash, and the tests append names to them directly. Dropping the
    // slash would put the files beside the folder instead of in it.
    QString m_src;
    QString m_target;

    QString src(const QString &name) const { return m_src + name; }

    // Carries the message along with the flag, so a test can print the reason when a build it
    // expected to work has failed.
    struct Result
    {
        bool ok = false;
        QString error;
    };

    // Derives the target folder and data folder name from the project path, then runs a new
    // ProjectBuild. The document is taken by value, so a test can use the same one for a second
    // build.
    Result build(const QString &projectPath, const QStringList &sources, ProjectDocument doc,
        std::function<void(const ProjectBuild::Progress &)> progress = {},
        const QList<NarrationSource::Copy> &renamed = {})
    {
        const QString name = QFileInfo(projectPath).fileName();
        // Cutting off only the file name keeps the trailing slash: ".../shows/Nile.Ovd" gives
        // ".../shows/".
        const QString target = projectPath.left(projectPath.size() - name.size());
        const QString ext = DataFolder::extensionOf(name);
        // For "Nile.Ovd" the extension has 3 characters, so 8 - 3 - 1 = 4 are kept and the result
        // is "Nile_Data". The extra 1 stands for the dot, and qMax stops an empty name from giving
        // a negative length.
        const QString dataName
            = name.left(qMax<qsizetype>(0, name.size() - ext.size() - 1)) + QStringLiteral("_Data");
        ProjectBuild b;
        b.onProgress = std::move(progress);
        b.renamed = renamed;
        Result r;
        r.ok = b.run(projectPath, target, dataName, doc, sources, &r.error);
        return r;
    }

    // Settings are the same on every call, so project files built from equal page lists can be
    // compared byte for byte.
    static ProjectDocument document(const ProjectPageList &pages = {})
    {
        ProjectDocument doc;
        doc.title = QStringLiteral("Nile");
        doc.backgroundColour = 0x12B5D8;
        doc.voice = QStringLiteral("1");
        doc.speed = 150;
        doc.pages = pages;
        return doc;
    }

    // Entries the build leaves in the target folder besides what it should.
    QStringList leftovers(const QStringList &expected) const
    {
        // Hidden entries matter here, because the working names used beside a project, such as
        // ".Nile_Data.building", start with a dot.
        QStringList names
            = QDir(m_target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Removing a name that is not there does nothing, so an empty result shows that nothing
        // extra is left, not that the expected entries exist.
        for (const QString &e : expected)
            names.removeAll(e);
        return names;
    }

private slots:
    void init()
    {
        // Qt Test calls this before every test function and again for every data row, but after
        // the _data slot has filled its table. Rows therefore cannot use these paths.
        m_dir = std::make_unique<QTemporaryDir>();
        m_src = m_dir->filePath(QStringLiteral("sources/"));
        m_target = m_dir->filePath(QStringLiteral("shows/"));
        QDir().mkpath(m_src);
        QDir().mkpath(m_target);
    }

    void noFilesAtAll()
    {
        const QString project = m_target + QStringLiteral("Nile.Ovd");
        const Result r = build(project, {}, document());
        QVERIFY2(r.ok, qPrintable(r.error));
        // The folder is checked by itself because a snapshot of a missing folder would be empty
        // too.
        QVERIFY(QFileInfo(m_target + QStringLiteral("Nile_Data")).isDir());
        QVERIFY(snapshot(m_target + QStringLiteral("Nile_Data")).isEmpty());
        // A project without pages has a fixed size of 13 * 128 = 1664 bytes.
        QCOMPARE(QFileInfo(project).size(), qint64(13 * 128));
        QCOMPARE(
            leftovers({QStringLiteral("Nile.Ovd"), QStringLiteral("Nile_Data")}), QStringList());
    }

    void whatLandsInTheDataFolder_data()
    {
        QTest::addColumn<QStringList>("files"); // relative to the sources, build order
        QTest::addColumn<QStringList>("extra"); // more files in the sources
        QTest::addColumn<QStringList>("expected"); // the data folder afterwards
        // Both spellings of a companion folder are copied whole, subfolders included. The expected
        // list is in sorted order, not build order: "." sorts before "_", and "b.files" before
        // "b.htm".
        QTest::newRow("a_files and b.files companions")
            << QStringList {"web/a.htm", "web/b.htm"}
            << QStringList {"web/a_files/x.png", "web/b.files/y.png", "web/b.files/deep/z.css"}
            << QStringList {
                   "a.htm", "a_files/x.png", "b.files/deep/z.css", "b.files/y.png", "b.htm"};
        // Only one companion is taken per page. With both present, "a.files" is copied and
        // "a_files" stays behind.
        QTest::newRow(".files before _files")
            << QStringList {"web/a.html"} << QStringList {"web/a.files/1", "web/a_files/2"}
            << QStringList {"a.files/1", "a.html"};
        // The capital extension also shows that a page is recognised as a web page whatever the
        // case of its ending.
        QTest::newRow("a bare folder of the page's name") << QStringList {
            "web/a.HTM"} << QStringList {"web/a/pic.gif"} << QStringList {"a.HTM", "a/pic.gif"};
        // A folder called song_files is no companion of song.mp3, as only web pages bring one
        // along.
        QTest::newRow("no companion for other files")
            << QStringList {"media/song.mp3", "media/pic.jpg"} << QStringList {"media/song_files/x"}
            << QStringList {"pic.jpg", "song.mp3"};
        QTest::newRow("a shared file name: the first wins") << QStringList {"one/a.htm",
            "two/a.htm", "two/b.txt"} << QStringList() << QStringList {"a.htm", "b.txt"};
    }

    void whatLandsInTheDataFolder()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, expected);
        QStringList sources;
        for (const QString &f : std::as_const(files)) {
            // Each file holds its own relative path, so the copy in the data folder tells which
            // source it came from.
            writeFixtureFile(src(f), f.toUtf8());
            sources << src(f);
        }
        for (const QString &f : std::as_const(extra))
            writeFixtureFile(src(f), f.toUtf8());
        const Result r = build(m_target + QStringLiteral("Nile.Ovd"), sources, document());
        QVERIFY2(r.ok, qPrintable(r.error));
        const auto data = snapshot(m_target + QStringLiteral("Nile_Data"));
        QCOMPARE(data.keys(), expected);
        // The key list looks the same whichever a.htm was copied. Only the content shows that the
        // first source won.
        if (QTest::currentDataTag() == QLatin1String("a shared file name: the first wins"))
            QCOMPARE(data.value(QStringLiteral("a.htm")), QByteArray("one/a.htm"));
    }

    // Narrations take their page's name in the data folder; a file the project
    // names keeps its own place.
    void renamedFilesTakeTheirNames()
    {
        writeFixtureFile(src("web/a.htm"), "a");
        writeFixtureFile(src("web/b.htm"), "b");
        // This file is both a source and the target name of a renamed copy further down, which
        // sets up the clash the test is about.
        writeFixtureFile(src("web/b.htm.narration.wav"), "named");
        writeFixtureFile(src("cache/1.narration.opus"), "voice a");
        writeFixtureFile(src("cache/1.narration.words"), "words a");
        writeFixtureFile(src("cache/2.narration.wav"), "voice b");
        const QStringList sources {
            src("web/a.htm"), src("web/b.htm"), src("web/b.htm.narration.wav")};
        const QList<NarrationSource::Copy> renamed {
            {src("cache/1.narration.opus"), "a.htm.narration.opus"},
            {src("cache/1.narration.words"), "a.htm.narration.words"},
            {src("cache/2.narration.wav"), "b.htm.narration.wav"}};
        const ProjectBuild::Plan plan = ProjectBuild::plan(sources, renamed);
        // Three renames are asked for, but the one to b.htm.narration.wav is dropped because a
        // source already has that name. Three sources and two renames make the five files.
        QCOMPARE(plan.renamed.size(), 2);
        QCOMPARE(plan.fileCount, 5);
        const Result r
            = build(m_target + QStringLiteral("Nile.Ovd"), sources, document(), {}, renamed);
        QVERIFY2(r.ok, qPrintable(r.error));
        const auto data = snapshot(m_target + QStringLiteral("Nile_Data"));
        QCOMPARE(data.keys(),
            QStringList({"a.htm", "a.htm.narration.opus", "a.htm.narration.words", "b.htm",
                "b.htm.narration.wav"}));
        QCOMPARE(data.value("a.htm.narration.opus"), QByteArray("voice a"));
        // "voice b" here would mean that the cached narration had replaced the file the project
        // names.
        QCOMPARE(data.value("b.htm.narration.wav"), QByteArray("named"));
    }

    // The files a page uses come along in their place beside it; what lies
    // outside its folder, is given by a full path or is missing is listed
    // instead, and never copied. A rebuild from the data folder, as Edit
    // makes it, keeps them all.
    void filesAPageUses_data()
    {
        QTest::addColumn<QByteArray>("html"); // web/cells.html
        QTest::addColumn<QStringList>("expected"); // the data folder afterwards
        QTest::addColumn<QStringList>("left"); // what the build lists as left out
        QTest::addColumn<QString>("picture"); // a background picture named before the page
        const QString page = QStringLiteral("cells.html");
        QTest::newRow("beside") << QByteArray("<img src=\"cells.png\" alt=\"Cells\">")
                                << QStringList {page, "cells.png"} << QStringList() << QString();
        QTest::newRow("below") << QByteArray("<video poster=\"img/a.png\"></video>")
                               << QStringList {page, "img/a.png"} << QStringList() << QString();
        // The picture does exist at that place, so it is left out because of where it lies and not
        // because it is missing.
        QTest::newRow("above") << QByteArray("<img src=\"../shared/logo.png\">")
                               << QStringList {page}
                               << QStringList {"cells.html uses ../shared/logo.png, which is "
                                               "outside the page's folder and is not copied"}
                               << QString();
        // The file URL is listed as a plain path, and the full path alone is reason enough to
        // leave it out.
        QTest::newRow("absolute") << QByteArray("<img src=\"file:///etc/hostname\">")
                                  << QStringList {page}
                                  << QStringList {"cells.html uses /etc/hostname, which is given "
                                                  "by its full path and is not copied"}
                                  << QString();
        QTest::newRow("missing") << QByteArray("<img src=\"img/gone.png\">") << QStringList {page}
                                 << QStringList {"cells.html uses img/gone.png, which cannot be "
                                                 "found and is not copied"}
                                 << QString();
        QTest::newRow("in CSS") << QByteArray("<p style=\"background: url('img/a.png')\">")
                                << QStringList {page, "img/a.png"} << QStringList() << QString();
        // Each candidate is a file name followed by a descriptor such as 1x, so the list must be
        // split at commas and the descriptors dropped.
        QTest::newRow("in srcset")
            << QByteArray("<img srcset=\"cells.png 1x, img/a.png 2x\">")
            << QStringList {page, "cells.png", "img/a.png"} << QStringList() << QString();
        // The page names only style.css, which imports more.css, which uses ../img/a.png. That
        // path is relative to the css folder, so the picture belongs in img/a.png beside the page.
        QTest::newRow("an @import chain")
            << QByteArray("<link rel=\"stylesheet\" href=\"css/style.css\">")
            << QStringList {page, "css/more.css", "css/style.css", "img/a.png"} << QStringList()
            << QString();
        // The companion folder already brings this picture along, so the reference must not count
        // it a second time: the plan still has two files.
        QTest::newRow("in the companion folder")
            << QByteArray("<img src=\"cells_files/x.png\">")
            << QStringList {page, "cells_files/x.png"} << QStringList() << QString();
        // The picture comes first in the sources and takes the name cells.png. The page's own
        // cells.png is a different file, so it is listed as left out.
        QTest::newRow("a place another file has")
            << QByteArray("<img src=\"cells.png\">") << QStringList {page, "cells.png"}
            << QStringList {"cells.html uses cells.png, but another file already has that place "
                            "in the data folder; it is not copied"}
            << "other/cells.png";
        // Here the earlier source and the page's picture are one and the same file, so it is
        // copied once and nothing is listed.
        QTest::newRow("a place the same file has")
            << QByteArray("<img src=\"cells.png\">") << QStringList {page, "cells.png"}
            << QStringList() << "web/cells.png";
    }

    void filesAPageUses()
    {
        QFETCH(QByteArray, html);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, left);
        QFETCH(QString, picture);
        // These files exist in every row, but web/unused.png is never expected: lying beside a
        // page is not enough to be copied.
        for (const char *name :
            {"web/cells.png", "web/img/a.png", "web/unused.png", "shared/logo.png"})
            writeFixtureFile(src(QLatin1String(name)), name);
        // Made only for the row that names it, because a companion folder is copied with its page
        // even without a reference and would add a file to the other rows.
        if (html.contains("cells_files"))
            writeFixtureFile(src(QStringLiteral("web/cells_files/x.png")), "x");
        writeFixtureFile(src(QStringLiteral("web/css/style.css")), "@import \"more.css\";");
        writeFixtureFile(
            src(QStringLiteral("web/css/more.css")), "body { background: url(../img/a.png) }");
        const QString page = writeFixtureFile(src(QStringLiteral("web/cells.html")), html);

        writeFixtureFile(src(QStringLiteral("other/cells.png")), "another picture");
        QStringList sources {page};
        // Placed before the page, so that the picture claims its name in the data folder first.
        if (!picture.isEmpty())
            sources.prepend(src(picture));
        // The plan is worked out without copying anything. Its list of left-out files and its file
        // count must agree with what the build then does.
        const ProjectBuild::Plan plan = ProjectBuild::plan(sources);
        QStringList listed;
        for (const ProjectBuild::Plan::Left &l : plan.left) {
            QCOMPARE(l.page, page);
            listed << l.problem;
        }
        QCOMPARE(listed, left);
        QCOMPARE(plan.fileCount, expected.size());
        const QString project = m_target + QStringLiteral("Nile.Ovd");
        const ProjectDocument doc = document({{"Cells", "cells.html"}});
        Result r = build(project, sources, doc);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString data = m_target + QStringLiteral("Nile_Data/");
        const auto built = snapshot(data);
        QCOMPARE(built.keys(), expected);
        // The key list cannot show which of the two pictures was copied, so the content is
        // compared as well.
        if (picture == u"other/cells.png")
            QCOMPARE(built.value(QStringLiteral("cells.png")), QByteArray("another picture"));

        QStringList again;
        // Only the files the project names are listed again, now in the data folder. The pictures
        // and style sheets must be found once more through the page's references, at the same
        // relative places.
        for (const QString &source : std::as_const(sources))
            again << data + QFileInfo(source).fileName();
        r = build(project, again, doc);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The sources lay in the very folder being replaced, so a build that cleared it before
        // copying would lose them here.
        QCOMPARE(snapshot(data), built);
    }

    void rebuildWithFewerPagesLeavesNoTrace()
    {
        for (const char *p : {"p1.htm", "p2.htm", "p3.htm"})
            writeFixtureFile(src(QLatin1String(p)), p);
        // Belongs to a page that the second build drops, so the companion folder has to vanish
        // along with its page.
        writeFixtureFile(src(QStringLiteral("p2_files/x.png")), "x");
        const QString project = m_target + QStringLiteral("Nile.Ovd");
        QVERIFY(build(project, {src("p1.htm"), src("p2.htm"), src("p3.htm")},
            document({{"One", "p1.htm"}, {"Two", "p2.htm"}, {"Three", "p3.htm"}}))
                    .ok);
        // The second build must replace the data folder, not add to it; otherwise p1.htm and
        // p2.htm would still be there.
        QVERIFY(build(project, {src("p3.htm")}, document({{"Three", "p3.htm"}})).ok);
        QCOMPARE(snapshot(m_target + QStringLiteral("Nile_Data")).keys(), QStringList {"p3.htm"});
        ProjectReader reader;
        QVERIFY(reader.open(project));
        // The project file is read back too, as it has to lose the same two pages as the folder.
        QCOMPARE(reader.pages()->size(), 1);
        QCOMPARE(
            leftovers({QStringLiteral("Nile.Ovd"), QStringLiteral("Nile_Data")}), QStringList());
    }

    void rebuiltFromItsOwnDataFolderIsUnchanged()
    {
        writeFixtureFile(src(QStringLiteral("w.htm")), "welcome");
        writeFixtureFile(src(QStringLiteral("w_files/logo.png")), "logo");
        writeFixtureFile(src(QStringLiteral("song.wav")), "song");
        writeFixtureFile(src(QStringLiteral("p.txt")), "page");
        ProjectDocument doc = document({{"Page", "p.txt"}});
        // The welcome page and the music are named outside the page list, so the comparison of
        // project files covers those fields as well.
        doc.welcomePage = QStringLiteral("w.htm");
        doc.music = QStringLiteral("song.wav");
        const QString project = m_target + QStringLiteral("Nile.Ovd");
        QVERIFY(build(project, {src("w.htm"), src("song.wav"), src("p.txt")}, doc).ok);
        const QString data = m_target + QStringLiteral("Nile_Data/");
        const auto before = snapshot(data);
        // A snapshot holds names and contents only, so the modification time is kept separately to
        // show that copying preserves it.
        const QDateTime stamp = QFileInfo(data + QStringLiteral("p.txt")).lastModified();
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray records = file.readAll();
        // Closed so that the same object can be opened again after the rebuild, when it reads
        // whatever file then has that path.
        file.close();

        // As editing leaves it: every source in the data folder that is about to go.
        const Result r = build(project, {data + "w.htm", data + "song.wav", data + "p.txt"}, doc);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(snapshot(data), before);
        QCOMPARE(QFileInfo(data + QStringLiteral("p.txt")).lastModified(), stamp);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), records);
    }

    void nameWithoutExtension()
    {
        writeFixtureFile(src(QStringLiteral("a.txt")), "a");
        // With no extension the helper keeps 4 - 0 - 1 = 3 characters of "Nile", which is why the
        // folder below is called Nil_Data.
        QVERIFY(build(m_target + QStringLiteral("Nile"), {src("a.txt")}, document()).ok);
        QVERIFY(QFileInfo::exists(m_target + QStringLiteral("Nil_Data/a.txt")));
    }

    void linksAreNotFollowedOutOfACompanionFolder()
    {
        writeFixtureFile(src(QStringLiteral("a.htm")), "a");
        writeFixtureFile(src(QStringLiteral("a_files/in.png")), "in");
        writeFixtureFile(m_dir->filePath(QStringLiteral("secret.txt")), "secret");
        // This link leads from the companion folder to a file outside the sources, and its name
        // must be absent from the result.
        QVERIFY(QFile::link(
            m_dir->filePath(QStringLiteral("secret.txt")), src(QStringLiteral("a_files/out.txt"))));
        // A link whose target stays inside the companion folder is kept, under the link's own
        // name. The relative target is resolved from the folder the link lies in.
        QVERIFY(QFile::link(QStringLiteral("in.png"), src(QStringLiteral("a_files/again.png"))));
        QVERIFY(build(m_target + QStringLiteral("Nile.Ovd"), {src("a.htm")}, document()).ok);
        QCOMPARE(snapshot(m_target + QStringLiteral("Nile_Data")).keys(),
            QStringList({"a.htm", "a_files/again.png", "a_files/in.png"}));
    }

    // A web page's companion folder is copied only where it lies inside the
    // page's own folder: a link to elsewhere would carry private files into a
    // project that is shared.
    void companionFolderStaysInThePageFolder_data()
    {
        QTest::addColumn<QString>("companion"); // what web/x_files is
        QTest::addColumn<QStringList>("expected"); // the data folder afterwards
        const QStringList withCompanion {"x.htm", "x_files/in.png"};
        QTest::newRow("a folder") << "folder" << withCompanion;
        // Seen from sources/web, two steps up is the temporary folder, where the test puts
        // "private".
        QTest::newRow("a link out of the page's folder")
            << "../../private" << QStringList {"x.htm"};
        // A marker that the test replaces with the real path, since the temporary folder for this
        // row does not exist yet when the table is filled.
        QTest::newRow("an absolute link out") << "PRIVATE" << QStringList {"x.htm"};
        // Following this link would copy the page's own folder, the page included, into x_files.
        QTest::newRow("a link to the page's own folder") << "." << QStringList {"x.htm"};
        QTest::newRow("a link to a folder beside the page") << "beside" << withCompanion;
        // The link inside the folder points at the folder itself, so a copy that followed it would
        // go round without end. Only in.png is expected.
        QTest::newRow("a folder with a link back into itself") << "loop" << withCompanion;
        // The page is reached through a link, so its folder and the companion have to be resolved
        // alike before one is judged to lie inside the other.
        QTest::newRow("the page's folder is itself a link") << "linked folder" << withCompanion;
    }

    void companionFolderStaysInThePageFolder()
    {
        QFETCH(QString, companion);
        QFETCH(QStringList, expected);
        const QString priv = m_dir->filePath(QStringLiteral("private"));
        writeFixtureFile(priv + QStringLiteral("/secret.txt"), "secret");
        // The page's folder; for the last row a link to where it really lies.
        const QString web = companion == u"linked folder" ? m_dir->filePath(QStringLiteral("real/"))
                                                          : src(QStringLiteral("web/"));
        writeFixtureFile(web + QStringLiteral("x.htm"), "page");
        const QString x = web + QStringLiteral("x_files");
        // The three rows with a real companion folder share this branch; the loop row then adds a
        // link named "again" that points to its own folder.
        if (companion == u"folder" || companion == u"linked folder" || companion == u"loop") {
            writeFixtureFile(x + QStringLiteral("/in.png"), "in");
            if (companion == u"loop")
                QVERIFY(QFile::link(QStringLiteral("."), x + QStringLiteral("/again")));
        } else if (companion == u"beside") {
            writeFixtureFile(web + QStringLiteral("shared/in.png"), "in");
            QVERIFY(QFile::link(QStringLiteral("shared"), x));
        } else {
            // Apart from the marker, the row's text is itself the link target, so "." and
            // "../../private" are resolved from the page's folder.
            QVERIFY(QFile::link(companion == u"PRIVATE" ? priv : companion, x));
        }
        if (companion == u"linked folder")
            QVERIFY(QFile::link(web, src(QStringLiteral("web"))));

        // Always named through sources/web, which in the last row is a link to the "real" folder.
        const QString page = src(QStringLiteral("web/x.htm"));
        // The plan has to apply the same rule as the copying, or the announced number of files
        // would differ from what arrives.
        QCOMPARE(ProjectBuild::plan({page}).fileCount, expected.size());
        const Result r = build(m_target + QStringLiteral("Nile.Ovd"), {page}, document());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(snapshot(m_target + QStringLiteral("Nile_Data")).keys(), expected);
    }

    void progressCountsFilesAndBytes()
    {
        // Three different sizes, so a file missed or counted twice changes the total: 1000 + 500 +
        // 20 = 1520 bytes.
        writeFixtureFile(src(QStringLiteral("a.htm")), QByteArray(1000, 'a'));
        writeFixtureFile(src(QStringLiteral("a_files/b")), QByteArray(500, 'b'));
        writeFixtureFile(src(QStringLiteral("c")), QByteArray(20, 'c'));
        QList<ProjectBuild::Progress> seen;
        QVERIFY(build(m_target + QStringLiteral("Nile.Ovd"), {src("a.htm"), src("c")}, document(),
            [&](const ProjectBuild::Progress &p) {
                seen << p;
            }).ok);
        // One report per file and none before the first copy. The file in the companion folder
        // counts like any other, which makes three from two sources.
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.last().files, 3);
        QCOMPARE(seen.last().fileCount, 3);
        QCOMPARE(seen.last().bytes, qint64(1520));
        QCOMPARE(seen.last().totalBytes, qint64(1520));
    }

    void whatAKilledBuildLeftIsCleared_data()
    {
        QTest::addColumn<QStringList>(
            "left"); // what the killed build left, besides the old project
        QTest::addColumn<QString>("data"); // the data folder's one file after recovery
        // Only a half-filled working folder exists and the earlier project is untouched, so
        // recovery goes back and the old page stays.
        QTest::newRow("copies begun") << QStringList {".Nile_Data.building/junk"} << "old.htm";
        // The new copies and the new project file are complete and the old folder has moved away,
        // so recovery goes forward and puts the new files in place.
        QTest::newRow("copies done, the earlier folder set aside")
            << QStringList {".Nile_Data.building/new.htm", ".Nile.Ovd.saving", "moveaside"}
            << "new.htm";
        // The folder is already the new one while the project file still describes the old page.
        // The saved file has to take its place so that both agree.
        QTest::newRow("new folder in place, project file not yet")
            << QStringList {".Nile.Ovd.saving", "swapped"} << "new.htm";
        // Project file and folder are both new. All that remains is to delete the earlier folder.
        QTest::newRow("all done but the earlier folder's removal")
            << QStringList {"swapped", "committed"} << "new.htm";
    }

    void whatAKilledBuildLeftIsCleared()
    {
        QFETCH(QStringList, left);
        QFETCH(QString, data);
        const QString project = m_target + QStringLiteral("Nile.Ovd");
        writeFixtureFile(src(QStringLiteral("old.htm")), "old");
        QVERIFY(build(project, {src("old.htm")}, document({{"Old", "old.htm"}})).ok);
        ProjectDocument newer = document({{"New", "new.htm"}});
        // Encoded once before the steps, which may write it under the working name or straight
        // over the project file.
        QVERIFY(newer.encode());
        // The words are carried out in order to rebuild the state on disk. "moveaside", "swapped"
        // and "committed" are actions, ".Nile.Ovd.saving" gets the new document, and any other
        // entry is a file to create.
        for (const QString &what : std::as_const(left)) {
            if (what == u".Nile.Ovd.saving")
                QVERIFY(newer.write(m_target + what));
            else if (what == u"moveaside")
                QVERIFY(QDir().rename(m_target + "Nile_Data", m_target + ".Nile_Data.earlier"));
            else if (what == u"swapped") {
                // Replays both renames of the exchange: the old folder goes to its set-aside name
                // and a folder with the new page stands in its place.
                QVERIFY(QDir().rename(m_target + "Nile_Data", m_target + ".Nile_Data.earlier"));
                writeFixtureFile(m_target + QStringLiteral("Nile_Data/new.htm"), "new");
            } else if (what == u"committed")
                QVERIFY(newer.write(project));
            else
                writeFixtureFile(m_target + what, "left");
        }

        ProjectBuild b;
        QString error;
        // Recovery is called by itself, with the same folder and data name that build() would work
        // out, so the state it leaves can be checked before another build changes it.
        QVERIFY2(
            b.recover(project, m_target, QStringLiteral("Nile_Data"), &error), qPrintable(error));
        QCOMPARE(snapshot(m_target + QStringLiteral("Nile_Data")).keys(), QStringList {data});
        ProjectDocument now;
        QVERIFY(now.read(project));
        // The first page in the project file must be the one file in the folder; a mix of old and
        // new would show here.
        QCOMPARE(now.pages.first().fileName, data);
        QCOMPARE(
            leftovers({QStringLiteral("Nile.Ovd"), QStringLiteral("Nile_Data")}), QStringList());

        // And the next build goes ahead as usual.
        writeFixtureFile(src(QStringLiteral("next.htm")), "next");
        // Anything recovery had left under a working name could get in the way of this build.
        QVERIFY(build(project, {src("next.htm")}, document({{"Next", "next.htm"}})).ok);
        QCOMPARE(snapshot(m_target + QStringLiteral("Nile_Data")).keys(), QStringList {"next.htm"});
    }

    // Each row fails a build of a project that exists already; afterwards the old
    // project file and data folder are byte for byte as they were.
    void failureLeavesTheEarlierProject_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("source removed mid-build") << "removed";
        QTest::newRow("project file cannot be replaced") << "blocked";
        QTest::newRow("full disk") << "full";
        QTest::newRow("disk full at the project file") << "full at the project file";
        QTest::newRow("read-only target") << "readonly";
    }

    void failureLeavesTheEarlierProject()
    {
        QFETCH(QString, fault);
        const bool full = fault.startsWith(u"full");
        // Only the read-only row needs root, for mounting; the check leaves the other rows to run
        // for any user.
        if (fault == u"readonly" && geteuid() != 0)
            QSKIP("mounting a read-only folder needs root");
        QString mounted;
        // Runs on every way out of the function, including the early returns inside QVERIFY and
        // QSKIP. It does nothing while "mounted" is empty, and -l detaches the folder even if
        // something still uses it.
        const auto unmount = qScopeGuard([&] {
            if (!mounted.isEmpty())
                run(QStringLiteral("umount"), {QStringLiteral("-l"), mounted});
        });
        std::unique_ptr<SmallDisk> disk;
        if (full) {
            // Has to be in place before the first build, so that the earlier project lies on the
            // small disk too and the failing build works beside it.
            disk = std::make_unique<SmallDisk>(m_target, 256 * 1024);
            if (!disk->isMounted())
                QSKIP(SmallDisk::whyNot());
        }

        writeFixtureFile(src(QStringLiteral("old.htm")), "old page");
        writeFixtureFile(src(QStringLiteral("old_files/pic.png")), "old picture");
        const QString project = m_target + QStringLiteral("Nile.Ovd");
        // The earlier project has a companion folder as well, so the comparison at the end also
        // covers a subfolder.
        QVERIFY(build(project, {src("old.htm")}, document({{"Old", "old.htm"}})).ok);
        const auto dataBefore = snapshot(m_target + QStringLiteral("Nile_Data"));
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray projectBefore = file.readAll();
        file.close();

        writeFixtureFile(src(QStringLiteral("a.htm")), "a");
        // 400 KB cannot fit on the 256 KB disk, so the copying fails at this file, after a.htm has
        // gone through. In the other rows ten bytes are enough.
        writeFixtureFile(
            src(QStringLiteral("b.htm")), QByteArray(fault == u"full" ? 400 * 1024 : 10, 'b'));
        writeFixtureFile(src(QStringLiteral("c.htm")), "c");
        std::function<void(const ProjectBuild::Progress &)> progress;
        if (fault == u"removed") {
            // Deleted after the first copy, when the plan has already counted the file. The build
            // therefore meets a source that was there at the start and is gone when its turn
            // comes.
            progress = [&](const ProjectBuild::Progress &p) {
                if (p.files == 1)
                    QFile::remove(src(QStringLiteral("c.htm")));
            };
        } else if (fault == u"blocked") {
            // A project file that cannot be replaced: its folder turns read-only after the copies.
            progress = [&](const ProjectBuild::Progress &p) {
                if (p.files == p.fileCount)
                    QVERIFY(QFile::remove(project) && QDir().mkdir(project));
            };
        } else if (fault == u"readonly") {
            // The first call makes the folder a mount of its own, so the second can turn just that
            // folder read-only. Permission bits would not do, because root may write in spite of
            // them.
            if (!run(QStringLiteral("mount"), {"--bind", m_target, m_target})
                || !run(QStringLiteral("mount"), {"-o", "remount,ro,bind", m_target}))
                QSKIP("this machine does not let the test make a read-only bind mount");
            mounted = m_target;
        } else if (fault == u"full at the project file") {
            // Room for every copy, not for the project file: forty pages with long
            // titles take 12,800 bytes, and 8 KB are left.
            progress = [&](const ProjectBuild::Progress &p) {
                if (p.files == p.fileCount)
                    QVERIFY(SmallDisk::leaveFree(m_target + QStringLiteral(".filler"), 8192));
            };
        }
        ProjectPageList pages {{"A", "a.htm"}, {"B", "b.htm"}, {"C", "c.htm"}};
        if (fault == u"full at the project file") {
            // Adds 37 pages to the three above, for forty in all. They share c.htm, so the project
            // file grows while the number of files to copy stays the same.
            for (int i = 4; i <= 40; ++i)
                pages.append({QStringLiteral("Page %1 ").arg(i) + QString(110, u'x'), "c.htm"});
        }
        const Result r
            = build(project, {src("a.htm"), src("b.htm"), src("c.htm")}, document(pages), progress);
        // Removed before the folder is checked, or it would count as a leftover. In the rows that
        // made no such file the call does nothing.
        QFile::remove(m_target + QStringLiteral(".filler"));
        QVERIFY(!r.ok);
        QVERIFY2(!r.error.isEmpty(), "a failure names what went wrong");
        // The message has to name the file that failed, which differs by row: the missing source,
        // the copy that did not fit, or the project file together with the system's reason.
        if (fault == u"removed")
            QVERIFY2(r.error.contains(QStringLiteral("c.htm")), qPrintable(r.error));
        if (fault == u"full")
            QVERIFY2(r.error.contains(QStringLiteral("b.htm")), qPrintable(r.error));
        if (fault == u"full at the project file")
            QVERIFY2(r.error.contains(QStringLiteral("Nile.Ovd"))
                    && r.error.contains(QStringLiteral("No space left on device")),
                qPrintable(r.error));

        if (fault == u"blocked") {
            // rmdir succeeds only on an empty folder, so this also shows that the build left the
            // obstacle alone. The test then puts back the bytes it removed itself, which leaves
            // the data folder as the real check in this row.
            QVERIFY(QDir().rmdir(project));
            writeFixtureFile(project, projectBefore);
        }
        QCOMPARE(snapshot(m_target + QStringLiteral("Nile_Data")), dataBefore);
        // Opened by path again, so it reads the file that is there now and not one held open from
        // before the build.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), projectBefore);
        // A failed build has to clear its working copies and saved project file too, not only keep
        // the old ones.
        QCOMPARE(
            leftovers({QStringLiteral("Nile.Ovd"), QStringLiteral("Nile_Data")}), QStringList());
    }
};

// Creates a core application without a graphical one, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_ProjectBuild)
#include "tst_projectbuild.moc"

// A build killed after any one of its operations on the disk: the folder keeps
// one whole project, the old or the new, and the next build goes ahead.
#include "FixtureFile.h"
#include "ProjectDocument.h"
#include "SmallDisk.h"
#include "authoring/ProjectBuild.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The project file's bytes and every file of its data folder.
struct State
{
    // Both stay empty when the project file or the data folder is missing, so two empty folders
    // compare equal.
    QByteArray project;
    QMap<QString, QByteArray> data;
    // Tells an empty data folder from a missing one, since the map is empty in both cases.
    bool hasData = false;

    bool operator==(const State &o) const
    {
        return project == o.project && data == o.data && hasData == o.hasData;
    }
};

// The folder must end in a slash, because the names are appended to it directly.
State stateOf(const QString &folder)
{
    State s;
    QFile f(folder + QStringLiteral("Show.Ovd"));
    if (f.open(QIODevice::ReadOnly))
        s.project = f.readAll();
    const QString data = folder + QStringLiteral("Show_Data");
    s.hasData = QFileInfo(data).isDir();
    QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Keys are relative to the data folder, so states taken from different folders, such as
        // run-1/ and run5/, can be compared.
        s.data.insert(QDir(data).relativeFilePath(path), file.readAll());
    }
    return s;
}

} // namespace

// The builds run in a separate process, so a kill ends only that process and this one can inspect
// what is left on the disk. Recovery is called here directly.
class tst_BuildKill : public QObject
{
    Q_OBJECT

private:
    // Holds the sources and the project folders of the tests, each under its own name so that they
    // don't mix.
    QTemporaryDir m_dir;

    QString victim() const { return QStringLiteral(ORVANTA_TEST_BIN_DIR "/build-victim"); }

    // Runs a build in its own process; true when it ran to its end. *error gets
    // what it reported.
    bool runBuild(int killAfter, const QString &project, const QStringList &sources,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        QString *error = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(victim(), QStringList {QString::number(killAfter), project} + sources);
        // Also false when the process could not be started, so a missing program stops the run
        // here instead of passing for a killed build.
        if (!p.waitForFinished(30000))
            qFatal("the build did not end");
        if (error)
            *error = QString::fromLocal8Bit(p.readAllStandardError());
        // A kill and a build that reports failure both give false; a caller that must tell them
        // apart has to look at *error.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    void killedAnywhere()
    {
        const QString sources = m_dir.filePath(QStringLiteral("sources/"));
        // both.txt goes into both projects with different bytes, "old both.txt" and "new both", so
        // a data folder mixing the two builds matches neither reference.
        for (const char *name : {"old1.htm", "old_files/a.png", "both.txt"})
            writeFixtureFile(sources + QLatin1String(name), QByteArray("old ") + name);
        writeFixtureFile(sources + QStringLiteral("new/both.txt"), "new both");
        writeFixtureFile(sources + QStringLiteral("new/new1.htm"), "new page");
        writeFixtureFile(sources + QStringLiteral("new/new1_files/b.png"), "new picture");
        writeFixtureFile(sources + QStringLiteral("new/new2.jpg"), "new photo");
        const QStringList oldSources {sources + "old.htm", sources + "both.txt"};
        writeFixtureFile(sources + QStringLiteral("old.htm"), "old page");
        const QStringList newSources {
            sources + "new/new1.htm", sources + "new/both.txt", sources + "new/new2.jpg"};

        // The two projects the folder may ever hold, built once each as references.
        const auto fresh = [&](int n) {
            // The references take -1 and -2, which the loop's numbers, counting up from 1, never
            // reach.
            const QString folder = m_dir.filePath(QStringLiteral("run%1/").arg(n));
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            return folder;
        };
        const QString oldFolder = fresh(-1);
        QVERIFY(runBuild(0, oldFolder + "Show.Ovd", oldSources));
        const State oldState = stateOf(oldFolder);
        const QString newFolder = fresh(-2);
        QVERIFY(runBuild(0, newFolder + "Show.Ovd", newSources));
        const State newState = stateOf(newFolder);
        // If the two were equal, the comparisons below would prove nothing.
        QVERIFY(!(oldState == newState));

        int halfway = 0;
        int n = 1;
        // Each round kills one operation later than the last. The first n at which the build runs
        // to its end has passed the last kill point, so n - 1 kills were made. The limit ends the
        // loop if the build fails every time for some other reason.
        for (;; ++n) {
            QVERIFY2(n < 200, "a build takes fewer operations than this");
            const QString folder = fresh(n);
            QVERIFY(runBuild(0, folder + "Show.Ovd", oldSources));
            const bool finished = runBuild(n, folder + "Show.Ovd", newSources);
            // Taken before the recovery, which may change the folder.
            const State killed = stateOf(folder);
            if (finished) {
                QVERIFY(killed == newState);
                break;
            }
            // Only while the folders are swapped may the two halves disagree.
            if (!(killed == oldState) && !(killed == newState))
                ++halfway;

            ProjectBuild recovery;
            const ProjectBuild::Place place = ProjectBuild::placeOf(folder + "Show.Ovd");
            QString error;
            QVERIFY2(recovery.recover(
                         folder + "Show.Ovd", place.targetFolder, place.dataFolderName, &error),
                qPrintable(error));
            const State recovered = stateOf(folder);
            // Either project will do, since the kill may fall before or after the point where the
            // new one takes over.
            QVERIFY2(recovered == oldState || recovered == newState,
                qPrintable(QStringLiteral("killed after operation %1").arg(n)));
            // Hidden entries are listed too, so a leftover work file or folder fails the test even
            // though stateOf() doesn't look at it.
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList({"Show.Ovd", "Show_Data"}));

            // Run even when the recovery already left the new project: building over it must give
            // the same state again.
            QVERIFY(runBuild(0, folder + "Show.Ovd", newSources));
            QVERIFY2(stateOf(folder) == newState,
                qPrintable(QStringLiteral("rebuilt after a kill at operation %1").arg(n)));
        }
        qInfo("killed at %d points, %d of them halfway", n - 1, halfway);
        // Needs at least eight kills. Were the kill count ignored, the first round would finish
        // and the loop would end at n = 1.
        QVERIFY2(n > 8, "the build was killed at every one of its steps");
        QVERIFY2(halfway <= 2, qPrintable(QStringLiteral("%1 kill points").arg(halfway)));
    }

    // The disk fills at the project file itself, after every copy was made, and
    // takes only part of it: the build fails naming the file, and neither it nor
    // the recovery before the next build counts the cut file as the project.
    void diskFullAtTheProjectFile()
    {
        const QString folder = m_dir.filePath(QStringLiteral("small/"));
        SmallDisk disk(folder, 512 * 1024);
        if (!disk.isMounted())
            QSKIP(SmallDisk::whyNot());
        const QString sources = m_dir.filePath(QStringLiteral("full-sources/"));
        const QString project = folder + QStringLiteral("Show.Ovd");
        QVERIFY(runBuild(0, project, {writeFixtureFile(sources + "old.htm", "old page")}));
        const State oldState = stateOf(folder);
        // Ten pages: 40 records, more than the 4 KB left.
        QStringList newSources;
        for (int i = 0; i < 10; ++i)
            newSources << writeFixtureFile(sources + QStringLiteral("p%1.txt").arg(i), "new");

        QProcessEnvironment full = QProcessEnvironment::systemEnvironment();
        // Set only for the build that has to fail; the first and last builds get the plain system
        // environment.
        full.insert(QStringLiteral("BUILD_VICTIM_LEAVE_FREE"), QStringLiteral("4096"));
        QString error;
        // The kill count is 0, so this failure is the build's own, and the message checked next
        // shows that it came from the full disk.
        QVERIFY(!runBuild(0, project, newSources, full, &error));
        QVERIFY2(error.contains(QStringLiteral("Show.Ovd"))
                && error.contains(QStringLiteral("No space left on device")),
            qPrintable(error));
        // The filler must go before the folder is listed, where it would be a third entry, and its
        // space is needed by the last build.
        QVERIFY(QFile::remove(project + QStringLiteral(".filler")));
        QVERIFY(stateOf(folder) == oldState);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Show.Ovd", "Show_Data"}));

        ProjectBuild recovery;
        const ProjectBuild::Place place = ProjectBuild::placeOf(project);
        QVERIFY2(recovery.recover(project, place.targetFolder, place.dataFolderName, &error),
            qPrintable(error));
        // The failed build already left the old project whole, so the recovery must succeed and
        // change nothing.
        QVERIFY(stateOf(folder) == oldState);

        QVERIFY(runBuild(0, project, newSources));
        ProjectDocument rebuilt;
        QVERIFY(rebuilt.read(project));
        // Reading the file back shows that it parses and holds all ten pages, without a reference
        // build to compare with.
        QCOMPARE(rebuilt.pages.size(), 10);
    }
};

QTEST_GUILESS_MAIN(tst_BuildKill)
#include "tst_buildkill.moc"

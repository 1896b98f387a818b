/*
 * Points the recent-projects store at an ini file in a temporary folder and drives the list
 * through its static calls. The file is removed before each test, so neither test sees what the
 * other added.
 */
#include "FixtureFile.h"
#include "authoring/RecentProjects.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The recent projects as the tool keeps them between runs.
class tst_RecentProjects : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        QFile::remove(path("recent.conf"));
        RecentProjects::setFileForTesting(path("recent.conf"));
    }
    void cleanupTestCase() { RecentProjects::setFileForTesting(QString()); }

    void fiveMostRecentFirst()
    {
        // Six go into a list that keeps five, so "a", the oldest, falls off. None of these files
        // is written: paths() has to list them without asking whether they exist.
        for (const char *name : {"a", "b", "c", "d", "e", "f"})
            RecentProjects::add(path(name + QStringLiteral(".Ovd")));
        QCOMPARE(RecentProjects::paths(),
            QStringList(
                {path("f.Ovd"), path("e.Ovd"), path("d.Ovd"), path("c.Ovd"), path("b.Ovd")}));
        // One listed already moves up, however its path is spelt.
        RecentProjects::add(path("x/../c.Ovd"));
        // From fourth place "c" moves to the front and is not listed twice. The folder "x" is
        // never made, so the ".." has to be resolved in the path's text.
        QCOMPARE(RecentProjects::paths(),
            QStringList(
                {path("c.Ovd"), path("f.Ovd"), path("e.Ovd"), path("d.Ovd"), path("b.Ovd")}));
        // Kept for the next run.
        QSettings stored(path("recent.conf"), QSettings::IniFormat);
        // Read by file and key, which pins the stored key's name as well as the count.
        QCOMPARE(stored.value("RecentProjects/paths").toStringList().size(), 5);
    }

    void missingOnesAreDropped()
    {
        const QString kept = writeFixtureFile(path("shows/Nile.Ovd"), "x");
        const QString gone = writeFixtureFile(path("old/Gone.Ovd"), "x");
        RecentProjects::add(kept);
        RecentProjects::add(gone);
        QCOMPARE(RecentProjects::lastFolder(), path("old"));
        QVERIFY(QDir(path("old")).removeRecursively());
        // The last project's folder went with it: the one before counts.
        QCOMPARE(RecentProjects::lastFolder(), path("shows"));
        QStringList dropped;
        // The missing project is still there to be dropped, so lastFolder() above passed over it
        // without taking it out. existing() does take it out, and paths() shows that afterwards.
        QCOMPARE(RecentProjects::existing(&dropped), QStringList {kept});
        QCOMPARE(dropped, QStringList {gone});
        QCOMPARE(RecentProjects::paths(), QStringList {kept});
    }
};

QTEST_APPLESS_MAIN(tst_RecentProjects)
#include "tst_recentprojects.moc"

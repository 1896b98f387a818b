/*
 * Checks two gates to the file system against one small tree: allows() judges a full path, and
 * filePath() turns a project's file name into a path in the data folder or into nothing. The tree
 * is built once, before the first test, and the tests only read it; the rows for missing files
 * count on those names staying unused. The gates differ on folders: the first accepts the data
 * folder itself, the second refuses a folder as a project file.
 */
#include "AllowedFolders.h"
#include "DataFolder.h"
#include "FixtureFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// Which files a page or a project name may reach: the folders given, after
// links and ".." are resolved, and never a FIFO or a device.
class tst_AllowedFolders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Ends in a slash, so names are appended to it directly.
    QString m_data;

private slots:
    void initTestCase()
    {
        // data/ is allowed; outside/ is not.
        m_data = m_dir.filePath(QStringLiteral("data/"));
        writeFixtureFile(m_data + QStringLiteral("page.htm"), "<p>page</p>");
        writeFixtureFile(m_data + QStringLiteral("page_files/a.png"), "png");
        writeFixtureFile(m_dir.filePath(QStringLiteral("outside/secret.htm")), "secret");
        // The first argument is the target, the second the link that is made.
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("outside/secret.htm")),
            m_data + QStringLiteral("leaving.htm")));
        QVERIFY(QFile::link(
            m_data + QStringLiteral("page.htm"), m_data + QStringLiteral("staying.htm")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_data + QStringLiteral("zero.htm")));
        // The target lies outside data/ and does not exist, so this link must be refused although
        // a plain missing name in data/ is allowed.
        QVERIFY(QFile::link(
            m_dir.filePath(QStringLiteral("nowhere")), m_data + QStringLiteral("dangling.htm")));
        QVERIFY(QFile::link(
            m_dir.filePath(QStringLiteral("outside")), m_data + QStringLiteral("out_files")));
        QCOMPARE(
            mkfifo(QFile::encodeName(m_data + QStringLiteral("fifo.htm")).constData(), 0600), 0);
    }

    void allows_data()
    {
        QTest::addColumn<QString>("path"); // relative to data/ unless absolute
        QTest::addColumn<bool>("allowed");
        QTest::newRow("page") << "page.htm" << true;
        QTest::newRow("companion folder") << "page_files/a.png" << true;
        QTest::newRow("missing page") << "gone.htm" << true;
        // The empty path leaves m_data by itself, with its slash at the end.
        QTest::newRow("folder itself") << "" << true;
        QTest::newRow("link inside") << "staying.htm" << true;
        QTest::newRow("climbing out") << "../outside/secret.htm" << false;
        QTest::newRow("climbing out and back") << "page_files/../page.htm" << true;
        QTest::newRow("missing, climbing out") << "../outside/gone.htm" << false;
        QTest::newRow("link leaving") << "leaving.htm" << false;
        // Here the link is a folder in the middle of the path; the file at its end is a plain one.
        QTest::newRow("through a linked folder") << "out_files/secret.htm" << false;
        QTest::newRow("link to a device") << "zero.htm" << false;
        QTest::newRow("dangling link") << "dangling.htm" << false;
        QTest::newRow("fifo") << "fifo.htm" << false;
        QTest::newRow("absolute outside") << "/etc/hostname" << false;
        QTest::newRow("device") << "/dev/null" << false;
    }

    void allows()
    {
        QFETCH(QString, path);
        QFETCH(bool, allowed);
        const QString full = path.startsWith(u'/') ? path : m_data + path;
        QCOMPARE(AllowedFolders({m_data}).allows(full), allowed);
    }

    void devicesAreRefusedEvenInsideTheFolders()
    {
        QVERIFY(!AllowedFolders({QStringLiteral("/dev")}).allows(QStringLiteral("/dev/zero")));
        // With no folders given, the place of a file does not matter, but a device is still
        // refused.
        QVERIFY(!AllowedFolders().allows(QStringLiteral("/dev/zero")));
        QVERIFY(AllowedFolders().allows(m_data + QStringLiteral("page.htm")));
    }

    void projectNamesReachOnlyPlainFilesOfTheDataFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("page") << "page.htm" << true;
        QTest::newRow("missing") << "gone.htm" << true;
        QTest::newRow("link inside") << "staying.htm" << true;
        QTest::newRow("link leaving") << "leaving.htm" << false;
        QTest::newRow("link to a device") << "zero.htm" << false;
        QTest::newRow("fifo") << "fifo.htm" << false;
        QTest::newRow("a folder") << "page_files" << false;
        QTest::newRow("climbing") << "../outside/secret.htm" << false;
    }

    void projectNamesReachOnlyPlainFilesOfTheDataFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        // A kept name comes back joined to the folder as it was given: staying.htm keeps its own
        // path, not that of the page.htm it leads to. A refused one gives an empty string.
        QCOMPARE(DataFolder::filePath(m_data, name), kept ? m_data + name : QString());
    }
};

QTEST_GUILESS_MAIN(tst_AllowedFolders)
#include "tst_allowedfolders.moc"

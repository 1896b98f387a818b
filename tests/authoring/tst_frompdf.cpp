// orvanta --from-pdf: a whole project from a deck, and a clear refusal, with
// nothing made, for every command line it cannot carry out.
#include "DeckFixture.h"
#include "InstanceLock.h"
#include "ProjectDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one child run. A status of -1 stands for a run that crashed, timed out or never
// started, so it can't match the 0, 1 or 2 that the tests expect.
struct Run
{
    int status = -1;
    QString errors;
};

// Runs the built program in a child process and waits up to 60 seconds for it. The folder becomes
// the child's working directory, so relative names such as "My Show.Ovd" or "Missing.pdf" resolve
// there and not where the test was launched.
Run orvanta(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/Orvanta"), arguments);
    if (!process.waitForFinished(60000))
        return {};
    // An exit code means something only after a normal exit, hence the check before it is used.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class tst_FromPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Full path of the good deck. It is written once in initTestCase and only read afterwards,
    // since both tests share it.
    QString m_deck;

private slots:
    // Runs before the other slots. If a check fails here, Qt Test skips them all, so none runs
    // without a deck.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_deck = m_dir.filePath(QStringLiteral("Water Cycle.pdf"));
        // The middle slide is a picture with no text, which brings out the warning and the
        // fallback page title checked below.
        DeckFixture::Slide picture;
        picture.picture = true;
        QVERIFY(
            DeckFixture::write(m_deck, {DeckFixture::typical(1), picture, DeckFixture::typical(3)},
                QStringLiteral("Rain and Sun")));
    }

    void makesTheWholeProject()
    {
        // A window of Orvanta is open: the command line runs all the same.
        InstanceLock window(QStringLiteral("Orvanta"));
        // The lock lives until the end of the method, so it is still held while the child runs. A
        // copy of the program already open on the machine makes the test stop here.
        QVERIFY(!window.anotherInstanceRuns());
        const Run run
            = orvanta({QStringLiteral("--from-pdf"), m_deck, QStringLiteral("My Show.Ovd"),
                          QStringLiteral("--voice"), QStringLiteral("2"), QStringLiteral("--agent"),
                          QStringLiteral("orvi")},
                m_dir.path());
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        // Progress goes to standard error too, so that text isn't empty even when the run
        // succeeds.
        QVERIFY2(run.errors.contains(QStringLiteral("100 %")), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("Slide 2 has no text to read")),
            qPrintable(run.errors));

        ProjectDocument project;
        QVERIFY2(project.read(m_dir.filePath(QStringLiteral("My Show.Ovd"))),
            qPrintable(project.errorString()));
        // The deck's own title; the settings of a new project.
        QCOMPARE(project.title, QStringLiteral("Rain and Sun"));
        // The command line said "orvi"; the project holds the agent's full file name.
        QCOMPARE(project.agentFile, QStringLiteral("Orvi.Agent"));
        QCOMPARE(project.voice, QStringLiteral("2"));
        QCOMPARE(project.speed, 175.0);
        // One byte for each part, the first lowest: 216 + 181 * 256 + 18 * 65536 = 1226200.
        QCOMPARE(project.backgroundColour, 216 | 181 << 8 | 18 << 16);
        QCOMPARE(project.welcomePage, QString());
        // Page files take their name from the deck, with spaces turned into hyphens and a
        // two-digit number, while the data folder takes its name from the project file.
        const ProjectPageList pages {
            {QStringLiteral("Part 1 of the water cycle"), QStringLiteral("Water-Cycle-01.htm")},
            {QStringLiteral("Slide 2"), QStringLiteral("Water-Cycle-02.htm")},
            {QStringLiteral("Part 3 of the water cycle"), QStringLiteral("Water-Cycle-03.htm")}};
        QCOMPARE(project.pages, pages);
        const QDir data(m_dir.filePath(QStringLiteral("My Show_Data")));
        for (const ProjectPage &page : pages) {
            QVERIFY(data.exists(page.fileName));
            QVERIFY(data.exists(QFileInfo(page.fileName).completeBaseName() + "_files/slide.png"));
        }
        // Three pages and three "_files" folders make 6, so a stray leftover fails the test.
        QCOMPARE(data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 6);
    }

    // Status 2 marks a command line that is malformed in itself, status 1 a well-formed one that
    // fails on what it names. The message need only be a part of the error output.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString out = QStringLiteral("Refused.Ovd");
        QTest::newRow("no project")
            << QStringList {m_deck} << 2 << "needs a deck and a project file";
        QTest::newRow("unknown option")
            << QStringList {m_deck, out, "--colour", "red"} << 2 << "unknown option --colour";
        QTest::newRow("option without value")
            << QStringList {m_deck, out, "--title"} << 2 << "--title needs a value";
        QTest::newRow("voice not a number")
            << QStringList {m_deck, out, "--voice", "two"} << 2 << "--voice takes a voice's number";
        QTest::newRow("no such voice")
            << QStringList {m_deck, out, "--voice", "9999"} << 1 << "There is no voice 9999";
        QTest::newRow("no such agent") << QStringList {m_deck, out, "--agent",
            "Nobody"} << 1 << "There is no agent \"Nobody\"; the agents are: Orvi.Agent";
        QTest::newRow("no such deck") << QStringList {"Missing.pdf", out} << 1 << "does not exist";
        QTest::newRow("no such folder")
            << QStringList {m_deck, "gone/Show.Ovd"} << 1 << "does not exist";
        QTest::newRow("damaged deck")
            << QStringList {"Damaged.pdf", out} << 1 << "is not a PDF document, or it is damaged";
        // The message names the first character that can't be kept, here the capital omega.
        QTest::newRow("title the file cannot keep") << QStringList {m_deck, out, "--title",
            QStringLiteral("Ωμέγα")} << 1 << "cannot be stored: \u03A9";
        QTest::newRow("encrypted, no password") << QStringList {
            "Locked.pdf", out} << 1 << "is protected by a password. Give it with --password";
        QTest::newRow("encrypted, wrong password")
            << QStringList {"Locked.pdf", out, "--password", "wave"} << 1 << "is not right";
    }

    // Runs once for each row above, in the same temporary folder.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Has the PDF header but no body, so a look at the first bytes alone would not refuse it.
        QFile damaged(m_dir.filePath(QStringLiteral("Damaged.pdf")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("%PDF-1.4\nnothing else");
        damaged.close();
        if (arguments.contains(QStringLiteral("Locked.pdf"))) {
            // Skips only the current row; the rows that need no encrypted deck still run.
            if (!DeckFixture::hasQpdf())
                QSKIP("qpdf is not installed (scripts/setup-debian.sh installs it)");
            // The password is "tide", so the row that gives "wave" is refused.
            QVERIFY(DeckFixture::encrypt(
                m_deck, m_dir.filePath(QStringLiteral("Locked.pdf")), QStringLiteral("tide")));
        }
        const Run run
            = orvanta(QStringList {QStringLiteral("--from-pdf")} + arguments, m_dir.path());
        QCOMPARE(run.status, status);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // Nothing is made.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("Refused.Ovd"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("Refused_Data"))));
    }
};

int main(int argc, char *argv[])
{
    // Must be set before the application object is built, which reads it. The child processes
    // inherit it, so they need no display either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tst_FromPdf test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frompdf.moc"

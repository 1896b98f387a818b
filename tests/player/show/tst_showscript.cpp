#include "AgentTempFile.h"
#include "AppFolder.h"
#include "DataFolder.h"
#include "FixtureFile.h"
#include "PageReading.h"
#include "PageText.h"
#include "ProjectFixture.h"
#include "ShowScript.h"
#include "SpeechEngine.h"
#include "TestMain.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// The show as the exporters play it: the project read as the player reads it,
// the text the agent reads on each page and how long each page stays.
class tst_ShowScript : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_projects = 0;

    // A project with three pages and the demo's agent, changed by `change`
    // before it is written; returns its path.
    template<typename Change> QString project(Change change)
    {
        ProjectFixture fixture;
        fixture.pages = ProjectFixture::threePages();
        fixture.agentFile = QStringLiteral("Orvi.Agent");
        fixture.speed = 300;
        change(fixture);
        return fixture.write(m_dir.path(), QStringLiteral("Show%1.Ovd").arg(++m_projects));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
    }

    void pagesInShowOrder()
    {
        ShowScript script;
        QVERIFY2(script.read(project([](ProjectFixture &) {})), qPrintable(script.errorString()));
        const QList<ShowPage> &pages = script.pages();
        QCOMPARE(pages.size(), 4);
        // The player's own welcome page first, with nothing marked in the list.
        QVERIFY(pages[0].isWelcome());
        QCOMPARE(pages[0].path, QStringLiteral(ORVANTA_TEST_APP_DIR "/Welcome.htm"));
        QVERIFY(pages[0].fileName.isEmpty());
        QVERIFY(!script.hasOwnWelcomePage());
        QStringList titles;
        for (int i = 1; i < pages.size(); ++i) {
            QCOMPARE(pages[i].row, i - 1);
            QCOMPARE(
                pages[i].path, script.dataFolder() + ProjectFixture::threePages()[i - 1].fileName);
            // The name as the list holds it, beside where the show found it.
            QCOMPARE(pages[i].fileName, ProjectFixture::threePages()[i - 1].fileName);
            titles << pages[i].title;
        }
        QCOMPARE(titles, (QStringList {"Source", "Delta", "Dams"}));
        QCOMPARE(script.pageTitles(), titles);
        QCOMPARE(script.windowCaption(), QStringLiteral("Orvanta of :Nile"));
        QCOMPARE(script.titleColour(), QColor(0xFF, 0, 0)); // red in the lowest byte
        QCOMPARE(script.backgroundColour(), QColor(0xD8, 0xB5, 0x12));
        QVERIFY(script.showsAgent());
        QCOMPARE(script.wordsPerMinute(), 300);
        QCOMPARE(script.voiceNumber(), 1);
    }

    void projectWelcomePageComesFirst()
    {
        ShowScript script;
        QVERIFY2(script.read(project([](ProjectFixture &f) {
            f.welcomePage = QStringLiteral("p2.htm");
            f.agentFile.clear();
            f.speed = 0;
            f.voice = QStringLiteral("9999");
        })),
            qPrintable(script.errorString()));
        QVERIFY(script.pages()[0].isWelcome());
        QCOMPARE(script.pages()[0].fileName, QStringLiteral("p2.htm"));
        QCOMPARE(script.pages()[0].path, script.dataFolder() + QStringLiteral("p2.htm"));
        QVERIFY(script.hasOwnWelcomePage());
        QVERIFY(!script.showsAgent());
        // As the speech control takes them: the slowest speed, the default voice.
        QCOMPARE(script.wordsPerMinute(), SpeechEngine::MinimumRate);
        QCOMPARE(script.voiceNumber(), SpeechEngine::instance().voices().defaultNumber());
    }

    // Whatever the show cannot play is refused before anything is made, with
    // a message that names what is wrong.
    void refused_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing page") << "page" << QStringLiteral("p2.htm");
        QTest::newRow("page leading out of the data folder")
            << "page outside" << QStringLiteral("../p2.htm");
        QTest::newRow("missing welcome page") << "welcome" << QStringLiteral("intro.htm");
        QTest::newRow("missing music") << "music" << QStringLiteral("tune.ogg");
        QTest::newRow("missing start video") << "video" << QStringLiteral("start.ogv");
        QTest::newRow("picture that is none") << "picture" << QStringLiteral("back.png");
        QTest::newRow("missing agent") << "agent" << QStringLiteral("Nobody.Agent");
        QTest::newRow("damaged project") << "damaged" << QStringLiteral("record 4");
        QTest::newRow("no project") << "no project" << QStringLiteral("cannot be found");
        QTest::newRow("data folder that is a link") << "linked" << QStringLiteral("is a link to");
    }

    void refused()
    {
        QFETCH(QString, broken);
        QFETCH(QString, named);
        QString path = project([&](ProjectFixture &f) {
            if (broken == u"page outside")
                f.pages[1].fileName = named;
            else if (broken == u"welcome")
                f.welcomePage = named;
            else if (broken == u"music")
                f.music = named;
            else if (broken == u"video")
                f.startVideo = named;
            else if (broken == u"picture")
                f.backgroundPicture = named;
            else if (broken == u"agent")
                f.agentFile = named;
        });
        const QString data = DataFolder::forProject(path);
        if (broken == u"page")
            QVERIFY(QFile::remove(data + named));
        if (broken == u"picture")
            writeFixtureFile(data + named, "no picture at all");
        if (broken == u"damaged") {
            // Record 4's type word says text, its length runs past the record.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(3 * 128));
            QVERIFY(file.write(QByteArray::fromHex("0800ff7f")) == 4);
        }
        if (broken == u"no project")
            path += QStringLiteral(".gone");
        if (broken == u"linked") {
            // The whole folder elsewhere, pages and all: still not taken.
            const QString elsewhere = QFileInfo(path).path() + QStringLiteral("/elsewhere");
            QVERIFY(QDir().rename(data, elsewhere));
            QVERIFY(QFile::link(elsewhere, data.chopped(1)));
        }

        ShowScript script;
        QVERIFY(!script.read(path));
        QVERIFY2(script.errorString().contains(named), qPrintable(script.errorString()));
    }

    // Two exports at once, or an export beside a running show, must not pass
    // the agent's pictures through the one temporary file the player uses: with
    // that file blocked the show is still read whole.
    void agentReadWithoutTheTemporaryFile()
    {
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        const QString temp = AgentTempFile::path();
        QVERIFY(temp.startsWith(cache.path()));
        // A folder that cannot be replaced by a file stands where the file goes.
        QVERIFY(QDir().mkpath(temp + QStringLiteral("/kept")));

        ShowScript script;
        const bool read = script.read(project([](ProjectFixture &) {}));
        qputenv("XDG_CACHE_HOME", oldCache);
        QVERIFY2(read, qPrintable(script.errorString()));
        for (int picture = 1; picture <= 9; ++picture)
            QVERIFY(!script.agent().pictures[picture].isNull());
        QVERIFY(QFileInfo(temp).isDir());
    }

    // The text the agent reads is the page's text as the player takes it, and
    // each page stays for its reading and a second, or its unread time.
    void readingsAndTheirTimes()
    {
        const QString path = project([](ProjectFixture &f) {
            f.pages.append({QStringLiteral("Picture"), QStringLiteral("sun.png")});
        });
        const QString data = DataFolder::forProject(path);
        writeFixtureFile(data + QStringLiteral("p1.htm"),
            "<html><head><title>Not read</title><style>p{}</style></head><body>"
            "<h1>River</h1><p>The river runs to the sea.</p>"
            "<p style=\"display:none\">Hidden words</p><script>var x;</script></body></html>");
        QImage sun(40, 30, QImage::Format_RGB32);
        sun.fill(Qt::yellow);
        QVERIFY(sun.save(data + QStringLiteral("sun.png")));
        ShowScript script;
        QVERIFY2(script.read(path), qPrintable(script.errorString()));

        PageText pages(script.allowedFolders());
        QString text;
        QString error;
        QVERIFY2(pages.textOf(script.pages()[1].path, &text, &error), qPrintable(error));
        QCOMPARE(text.simplified(), QStringLiteral("River The river runs to the sea."));
        const PageReading read = PageReading::of(text, script);
        QVERIFY2(read.isValid(), qPrintable(read.error()));
        QVERIFY(read.isRead());
        QCOMPARE(read.words(), 7);
        QVERIFY(read.speech().durationMs() > 500);
        QCOMPARE(read.stayMs(), read.speech().durationMs() + 1000);
        QVERIFY(!read.speech().words().empty());

        QVERIFY2(pages.textOf(script.pages()[4].path, &text, &error), qPrintable(error));
        QVERIFY(text.trimmed().isEmpty());
        const PageReading picture = PageReading::of(text, script);
        QVERIFY(!picture.isRead());
        QCOMPARE(picture.stayMs(), 6000);

        // Without an agent nothing is read; a long page stays its reading time.
        ShowScript silent;
        QVERIFY(silent.read(project([](ProjectFixture &f) {
            f.agentFile.clear();
            f.speed = 120;
        })));
        const PageReading unread = PageReading::of(QString(240, u'w').replace(u'w', "a "), silent);
        QVERIFY(!unread.isRead());
        QCOMPARE(unread.stayMs(), 240 * 60000 / 120);
    }
};

ORVANTA_TEST_MAIN(tst_ShowScript)
#include "tst_showscript.moc"

#include "FixtureFile.h"
#include "OfflineInterceptor.h"
#include "PageView.h"
#include "TestMain.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class tst_PageView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &content)
    {
        return writeFixtureFile(m_dir.filePath(name), content);
    }

    static bool load(PageView &view, const QString &path)
    {
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.navigate(path);
        return finished.wait(15000);
    }

private slots:
    void localSchemes_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("local");
        QTest::newRow("file") << "file" << true;
        QTest::newRow("data") << "data" << true;
        QTest::newRow("about") << "about" << true;
        QTest::newRow("qrc") << "qrc" << true;
        QTest::newRow("http") << "http" << false;
        QTest::newRow("https") << "HTTPS" << false;
        QTest::newRow("ftp") << "ftp" << false;
        QTest::newRow("ws") << "ws" << false;
    }

    void localSchemes()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, local);
        QCOMPARE(OfflineInterceptor::isLocalScheme(scheme), local);
    }

    void offlineFetchesNothingFromTheNetwork_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("offline") << true;
        QTest::newRow("online") << false;
    }

    void offlineFetchesNothingFromTheNetwork()
    {
        QFETCH(bool, offline);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        PageView view;
        view.setOffline(offline);
        QVERIFY(load(view, writeFile(QStringLiteral("local.htm"), "<p>local</p>")));
        view.setUrl(QUrl(address));
        if (offline) {
            QVERIFY(!server.waitForNewConnection(1500));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        }
    }

    void plainTextOfPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::newRow("html") << "a.htm"
                              << QByteArray("<html><body><h1>Nile</h1><p>Longest river.</p>"
                                            "<script>var hidden = 1;</script></body></html>")
                              << "Nile\n\nLongest river.";
        QTest::newRow("text file")
            << "b.txt" << QByteArray("First line\nSecond line\n") << "First line\nSecond line";
    }

    void plainTextOfPages()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        PageView view;
        view.setOffline(true);
        QVERIFY(load(view, writeFile(name, content)));
        QCOMPARE(view.plainText().trimmed(), text);
    }

    void textOfAPageStillLoading()
    {
        PageView view;
        view.setOffline(true);
        view.navigate(writeFile(QStringLiteral("late.htm"), "<p>Read me at once</p>"));
        QCOMPARE(view.plainText().trimmed(), QStringLiteral("Read me at once"));
    }

    void pictureAndBlankHaveNoText()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("pic.png"));
        QVERIFY(picture.save(path));
        PageView view;
        view.setOffline(true);
        QVERIFY(load(view, path));
        QCOMPARE(view.plainText().trimmed(), QString());

        QVERIFY(load(view, writeFile(QStringLiteral("c.htm"), "<p>Something</p>")));
        QVERIFY(load(view, QString()));
        QCOMPARE(view.url(), QUrl(QStringLiteral("about:blank")));
        QCOMPARE(view.plainText(), QString());
    }

    void downloadBeginOnNavigateAndOnLinks()
    {
        const QString second = writeFile(QStringLiteral("second.htm"), "<p>Second</p>");
        const QString first
            = writeFile(QStringLiteral("first.htm"), "<a id='go' href='second.htm'>next</a>");
        PageView view;
        view.setOffline(true);
        QSignalSpy begins(&view, &PageView::downloadBegin);
        QVERIFY(load(view, first));
        QCOMPARE(begins.count(), 1);

        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.page()->runJavaScript(QStringLiteral("document.getElementById('go').click();"));
        QVERIFY(finished.wait(15000));
        QCOMPARE(begins.count(), 2);
        QCOMPARE(view.url(), QUrl::fromLocalFile(second));
    }
    void pagesLoadOnlyFilesOfTheAllowedFolders_data()
    {
        QTest::addColumn<QString>("source"); // the iframe's address, relative to the page
        QTest::addColumn<bool>("shown");
        QTest::newRow("own folder") << "inside.htm" << true;
        QTest::newRow("companion folder") << "page_files/part.htm" << true;
        QTest::newRow("application folder") << "../app/ours.htm" << true;
        QTest::newRow("climbing out") << "../outside/secret.htm" << false;
        QTest::newRow("absolute outside") << "file://OUTSIDE/secret.htm" << false;
        QTest::newRow("link leading out") << "leaving.htm" << false;
        QTest::newRow("fifo") << "fifo.htm" << false;
    }

    void pagesLoadOnlyFilesOfTheAllowedFolders()
    {
        QFETCH(QString, source);
        QFETCH(bool, shown);
        const QString data = m_dir.filePath(QStringLiteral("frames/data/"));
        const QString outside = m_dir.filePath(QStringLiteral("frames/outside"));
        if (!QFileInfo::exists(data)) {
            writeFixtureFile(data + QStringLiteral("inside.htm"), "<p>FRAMED</p>");
            writeFixtureFile(data + QStringLiteral("page_files/part.htm"), "<p>FRAMED</p>");
            writeFixtureFile(
                m_dir.filePath(QStringLiteral("frames/app/ours.htm")), "<p>FRAMED</p>");
            writeFixtureFile(outside + QStringLiteral("/secret.htm"), "<p>FRAMED</p>");
            QVERIFY(QFile::link(
                outside + QStringLiteral("/secret.htm"), data + QStringLiteral("leaving.htm")));
            QCOMPARE(
                mkfifo(QFile::encodeName(data + QStringLiteral("fifo.htm")).constData(), 0600), 0);
        }
        source.replace(QStringLiteral("OUTSIDE"), outside);
        const QString page = writeFixtureFile(data + QStringLiteral("page.htm"),
            "<p>Page</p><iframe src=\"" + source.toUtf8() + "\"></iframe>");

        PageView view;
        view.setOffline(true);
        view.setAllowedFolders({data, m_dir.filePath(QStringLiteral("frames/app"))});
        QVERIFY(load(view, page)); // a FIFO must not hold the page back
        // Select-all and copy take the frames' text too.
        QCOMPARE(view.plainText().simplified(),
            shown ? QStringLiteral("Page FRAMED") : QStringLiteral("Page"));
    }
};

ORVANTA_TEST_MAIN(tst_PageView)
#include "tst_pageview.moc"

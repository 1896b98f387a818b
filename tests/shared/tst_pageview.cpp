/*
 * Drives PageView with real pages written to a temporary folder and checks what it loads, draws
 * and gives as text. The usual path is writeFile, then load, which navigates and waits for
 * loadFinished, and then a question put through plainText, a script run by evaluate, or the pixels
 * found by redArea. Some tests call navigate without waiting, so that plainText has to do the
 * waiting itself. Tests that need a view build their own, but the folder is shared, so a file name
 * used twice is overwritten.
 */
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
#include <QTimer>
#include <QWebEnginePage>
#include <QWindow>

#include <signal.h>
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

    // True means only that loadFinished came within 15 seconds; the success flag the signal
    // carries is not looked at, so callers check the page itself.
    static bool load(PageView &view, const QString &path)
    {
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.navigate(path);
        return finished.wait(15000);
    }

    // Signal 0 is not delivered; kill only reports whether the process exists. Zero and negative
    // ids are shut out because kill takes them as process groups. A child that has ended but has
    // not been reaped still counts as there.
    static bool processGone(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) != 0; }

    // Runs a script in the page shown and gives its answer.
    static QVariant evaluate(PageView &view, const QString &script)
    {
        QVariant answer;
        bool done = false;
        view.page()->runJavaScript(script, [&](const QVariant &v) {
            answer = v;
            done = true;
        });
        // The answer arrives through the event loop, which qWaitFor keeps running. After 10
        // seconds without one the caller gets an invalid QVariant, which reads as false or as an
        // empty string.
        if (!QTest::qWaitFor([&done] { return done; }, 10000))
            return QVariant();
        return answer;
    }

    // Where the view draws the red of a picture.
    static QRect redArea(QWidget *view)
    {
        const QImage shot = view->grab().toImage();
        // Starts null and is united with each red pixel, so the result is the box around all the
        // red, or a null rectangle when there is none. Blended pixels at a picture's edge may miss
        // the colour limits, which is one reason to compare with near().
        QRect area;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    area |= QRect(x, y, 1, 1);
            }
        }
        return area;
    }

    static bool near(const QRect &a, const QRect &b)
    {
        // Each edge may be off by 2 pixels. A null rectangle has its right edge at -1, so it
        // cannot pass for an expected area, whose right edges here start at 236.
        return qAbs(a.left() - b.left()) <= 2 && qAbs(a.top() - b.top()) <= 2
            && qAbs(a.right() - b.right()) <= 2 && qAbs(a.bottom() - b.bottom()) <= 2;
    }

    // A page that locks its renderer in an endless script once it has shown.
    QString stuckPage()
    {
        // The delay of 100 ms lets the page finish loading before the loop begins. The title is
        // set just before the loop, as the sign a test can wait for.
        return writeFile(QStringLiteral("stuck.htm"),
            "<p>Stuck</p><script>setTimeout(function() { document.title = 'spinning';"
            " while (true) {} }, 100);</script>");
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
        // The control for the row above: the same address does reach the server when the view is
        // online, so the silence offline comes from the setting.
        QTest::newRow("online") << false;
    }

    void offlineFetchesNothingFromTheNetwork()
    {
        QFETCH(bool, offline);
        QTcpServer server;
        // With no port given, the system picks a free one on the loopback address, so the test
        // needs no outside network.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        PageView view;
        view.setOffline(offline);
        // A local page has to load in both rows, since being offline must not stop files.
        QVERIFY(load(view, writeFile(QStringLiteral("local.htm"), "<p>local</p>")));
        view.setUrl(QUrl(address));
        if (offline) {
            // Passes only after the full 1.5 seconds have gone by without a connection.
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
        // The text is that of the page as shown: the heading and the paragraph are set apart by a
        // blank line, and the script's source is absent.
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
        // Nothing waits for loadFinished here, so plainText must itself hold on until the page can
        // be read.
        view.navigate(writeFile(QStringLiteral("late.htm"), "<p>Read me at once</p>"));
        QCOMPARE(view.plainText().trimmed(), QStringLiteral("Read me at once"));
    }

    void aPageAskedForDuringANavigationWins()
    {
        PageView view;
        view.setOffline(true);
        QVERIFY(load(view, writeFile(QStringLiteral("shown.htm"), "<p>Shown</p>")));
        const QString earlier = writeFile(QStringLiteral("earlier.htm"), "<p>Earlier</p>");
        const QString later = writeFile(QStringLiteral("later.htm"), "<p>Later</p>");
        // Asked for while the earlier navigation lets events run.
        bool askedInside = false;
        // A zero timer fires when events are next handled. Nothing handles them before
        // navigate(earlier) below, so the second request lands inside the first.
        QTimer::singleShot(0, &view, [&] {
            askedInside = true;
            view.navigate(later);
        });
        view.navigate(earlier);
        // Without this check the test could pass for the wrong reason: had navigate not let events
        // run, the later page would simply have been asked for second.
        QVERIFY(askedInside);
        QTRY_COMPARE(view.plainText().trimmed(), QStringLiteral("Later"));
        QCOMPARE(view.url(), QUrl::fromLocalFile(later));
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
        // An empty path leads to about:blank. It follows a page with text, so text left over from
        // that page would be noticed.
        QVERIFY(load(view, QString()));
        QCOMPARE(view.url(), QUrl(QStringLiteral("about:blank")));
        QCOMPARE(view.plainText(), QString());
    }

    // Composed through OpenGL, the window that holds a page is drawn again whole
    // for each small change anywhere in it, such as a frame of the agent's
    // mouth: most of a core with software OpenGL. A raster window sends the
    // screen only the pixels that changed.
    void windowWithAPageStaysRaster()
    {
        QWidget window;
        window.resize(400, 300);
        // The window is the parent and deletes the view. The view covers only the lower 200 of the
        // 300 pixels, as a page does that shares its window with other widgets.
        auto *view = new PageView(&window);
        view->setOffline(true);
        view->setGeometry(0, 100, 400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(load(*view, writeFile(QStringLiteral("raster.htm"), "<p>Shown</p>")));
        // Read last, because windowHandle() is null until the window has been shown, and because
        // the surface has to stay raster with a page loaded, not just before.
        QCOMPARE(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
    }

    void picturePagesFitAndCentre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("svg"); // empty: a PNG of the size below
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("shown"); // in a view of 400 x 300
        // The picture is red all over.
        const auto svg = [](const QByteArray &attributes, const QByteArray &area) {
            return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes + "><rect " + area
                + " fill='#ff0000'/></svg>";
        };
        // The scale is the smaller of 400/2000 and 300/1000, which is 0.2. That gives 400 x 200,
        // and (300 - 200) / 2 leaves 50 pixels above.
        QTest::newRow("png, wider than the view")
            << "wide.png" << QByteArray() << QSize(2000, 1000) << QRect(0, 50, 400, 200);
        QTest::newRow("svg, wider than the view")
            << "wide.svg" << svg("width='2000' height='1000'", "width='2000' height='1000'")
            << QSize() << QRect(0, 50, 400, 200);
        // Here the height decides: 300/1200 is 0.25, which gives 75 x 300. The left edge falls at
        // (400 - 75) / 2 = 162.5, and the tolerance of near() takes up the half pixel.
        QTest::newRow("svg, taller than the view")
            << "tall.svg" << svg("width='300px' height='1200px'", "width='300' height='1200'")
            << QSize() << QRect(162, 0, 75, 300);
        // A small picture is centred but not enlarged: (400 - 100) / 2 = 150 and (300 - 60) / 2 =
        // 120.
        QTest::newRow("svg, smaller than the view")
            << "small.svg" << svg("width='100' height='60'", "width='100' height='60'") << QSize()
            << QRect(150, 120, 100, 60);
        // With no width or height, the shape has to come from the view box: 800 x 400 halved is
        // 400 x 200.
        QTest::newRow("svg with a view box only")
            << "box.svg" << svg("viewBox='0 0 800 400'", "width='800' height='400'") << QSize()
            << QRect(0, 50, 400, 200);
        // The view box does not start at 0,0, and the red covers just that box. If a change to the
        // SVG's sizing lost the box or its origin, the red would no longer fill the expected area.
        QTest::newRow("svg with a view box, sized")
            << "boxed.svg"
            << svg("viewBox='10 10 80 40' width='1600' height='800'",
                   "x='10' y='10' width='80' height='40'")
            << QSize() << QRect(0, 50, 400, 200);
    }

    // PNG, JPEG and WebP pages show centred and shrunk to fit; SVG pages too.
    void picturePagesFitAndCentre()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, svg);
        QFETCH(QSize, size);
        QFETCH(QRect, shown);
        QString path = m_dir.filePath(name);
        // No SVG source means that the row wants a PNG, painted here in the given size.
        if (svg.isEmpty()) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QVERIFY(picture.save(path));
        } else {
            path = writeFile(name, svg);
        }
        PageView view;
        view.setOffline(true);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(load(view, path));
        // loadFinished can come before the picture has been drawn, so the pixels are looked at
        // again and again for up to 10 seconds. The message grabs the view afresh to tell where
        // the red is.
        QTRY_VERIFY2_WITH_TIMEOUT(near(redArea(&view), shown),
            qPrintable(QStringLiteral("shown at %1,%2 %3x%4")
                           .arg(redArea(&view).x())
                           .arg(redArea(&view).y())
                           .arg(redArea(&view).width())
                           .arg(redArea(&view).height())),
            10000);
        // Nothing to scroll to.
        QCOMPARE(evaluate(view,
                     QStringLiteral("document.documentElement.scrollWidth <= innerWidth"
                                    " && document.documentElement.scrollHeight <= innerHeight"))
                     .toBool(),
            true);
    }

    void textPagesInReadableType_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("laidOut");
        const QByteArray sentence = "The water cycle moves water between the sea and the sky. ";
        // The sentence has 57 characters, so this is a single line of 1710, which has to wrap to
        // pass the width check in a view 500 pixels wide.
        QTest::newRow("running text") << sentence.repeated(30) + "\n\nShort line.\n" << false;
        // Line breaks alone do not make a layout, so this text still gets proportional type.
        QTest::newRow("hard-wrapped lines")
            << QByteArray("Rain falls on the hills and runs\ndown to the sea again.\n") << false;
        QTest::newRow("a licence with indented clauses")
            << QByteArray("              CLASS LICENCE\n\n  0. This applies to every\n"
                          "     drawing made in class.\n  1. You may share it.\n")
            << true;
        // Nothing is indented here; the runs of spaces inside the lines are what marks the
        // columns.
        QTest::newRow("a table in columns")
            << QByteArray("Name      Class    Mark\nAda       5b       12\nBen       5a       15\n")
            << true;
    }

    // Text pages show at the size of an HTML page's body text: running text
    // wraps to the width in proportional type, a text laid out in columns
    // keeps its places in a fixed-width type. The text itself stays as it is.
    void textPagesInReadableType()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, laidOut);
        PageView view;
        view.setOffline(true);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The expected size is measured on an HTML page in the same view rather than written down,
        // so the test holds whatever the default font size is.
        QVERIFY(load(view, writeFile(QStringLiteral("body.htm"), "<p>Body text</p>")));
        const QString bodySize = evaluate(
            view, QStringLiteral("getComputedStyle(document.querySelector('p')).fontSize"))
                                     .toString();
        // Guards the comparison below: two scripts that both failed would give two empty strings,
        // which are equal.
        QVERIFY(!bodySize.isEmpty());

        QVERIFY(load(view, writeFile(QStringLiteral("page.txt"), content)));
        // A script expression, not a result: it is pasted into the scripts below. The browser
        // engine shows a text file inside a pre element.
        const QString pre = QStringLiteral("document.body.querySelector('pre')");
        QCOMPARE(
            evaluate(view, QStringLiteral("getComputedStyle(%1).fontSize").arg(pre)).toString(),
            bodySize);
        // Proportional type draws an i narrower than an M.
        const QVariant narrower = evaluate(view,
            QStringLiteral("(() => { const p = %1; const m = (t) => { const s ="
                           " document.createElement('span'); s.textContent = t; p.append(s);"
                           " const w = s.getBoundingClientRect().width; s.remove(); return w; };"
                           " return m('iiiiiiiiii') < m('MMMMMMMMMM') * 0.8; })()")
                .arg(pre));
        // In a fixed-width type ten i and ten M are equally wide, so the i are not below 0.8 of
        // the M. The measuring spans sit inside the pre element to inherit its type.
        QCOMPARE(narrower.toBool(), !laidOut);
        QCOMPARE(
            evaluate(view, QStringLiteral("document.documentElement.scrollWidth <= innerWidth"))
                .toBool(),
            true);
        // Compared without trimming, so line ends and runs of spaces must survive. The measuring
        // spans were removed again, or their letters would appear here.
        QCOMPARE(view.plainText(), QString::fromUtf8(content));
    }

    void killedRendererComesBack_data()
    {
        QTest::addColumn<bool>("navigateAfter");
        QTest::newRow("read the same page") << false;
        QTest::newRow("go to another page") << true;
    }

    void killedRendererComesBack()
    {
        QFETCH(bool, navigateAfter);
        PageView view;
        view.setOffline(true);
        view.show();
        QVERIFY(load(view, writeFile(QStringLiteral("one.htm"), "<p>Page one</p>")));
        const qint64 pid = view.page()->renderProcessPid();
        // Must hold before the kill below: a pid of 0 would send SIGKILL to the test's own process
        // group.
        QVERIFY(pid > 0);
        QSignalSpy terminated(view.page(), &QWebEnginePage::renderProcessTerminated);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        // Waits until the view's page has noticed the loss, so that what follows meets a renderer
        // known to be gone.
        QVERIFY(terminated.wait(15000));

        QString expected = QStringLiteral("Page one");
        if (navigateAfter) {
            QVERIFY(load(view, writeFile(QStringLiteral("two.htm"), "<p>Page two</p>")));
            expected = QStringLiteral("Page two");
        }
        bool ok = false;
        // In the row without a navigation nothing asks for the page again, so plainText itself has
        // to bring back "Page one".
        QCOMPARE(view.plainText(&ok).trimmed(), expected);
        QVERIFY(ok);
        QVERIFY(view.isVisible());
        // A different process id shows that the text came from a new renderer.
        QVERIFY(view.page()->renderProcessPid() != pid);
    }

    void pageAfterAStuckScriptShows()
    {
        PageView view;
        view.setOffline(true);
        view.show();
        QVERIFY(load(view, stuckPage()));
        // The title says that the endless loop is about to start, so from here on the renderer can
        // no longer answer.
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QStringLiteral("spinning"), 10000);
        const qint64 stuckPid = view.page()->renderProcessPid();

        const QString next = writeFile(QStringLiteral("next.htm"), "<p>The next page</p>");
        // Created after the stuck page has loaded, so it counts only the next page, which must
        // announce itself once even though the view has to get past a stuck renderer.
        QSignalSpy begins(&view, &PageView::downloadBegin);
        QVERIFY(load(view, next));
        QCOMPARE(view.url(), QUrl::fromLocalFile(next));
        QCOMPARE(begins.count(), 1);
        bool ok = false;
        QCOMPARE(view.plainText(&ok).trimmed(), QStringLiteral("The next page"));
        QVERIFY(ok);
        // The stuck renderer does not linger.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(stuckPid), 15000);
    }

    void longPageIsRead()
    {
        // About 30 MB: far longer to load and to give its text than a usual page.
        QByteArray html("<html><body>");
        // 6008 bytes each, 6000 of them words, so the loop adds 5236 paragraphs to reach 30 MiB.
        // Their text comes to about 31 million characters, well over the limit of 20 Mi checked
        // below.
        const QByteArray paragraph
            = QByteArray("<p>").append(QByteArray("words ").repeated(1000)) + "</p>\n";
        while (html.size() < 30 * 1024 * 1024)
            html += paragraph;
        html += "<p>The very end.</p></body></html>";
        PageView view;
        view.setOffline(true);
        // Goes round load() and its limit of 15 seconds; plainText has to wait as long as the page
        // takes.
        view.navigate(writeFile(QStringLiteral("long.htm"), html));
        bool ok = false;
        const QString text = view.plainText(&ok);
        QVERIFY(ok);
        QVERIFY(text.size() > 20 * 1024 * 1024);
        // The last 13 characters are exactly the closing sentence, so text cut off at the end
        // would fail even if it were long enough.
        QCOMPARE(text.trimmed().right(13), QStringLiteral("The very end."));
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
        // The click starts the navigation inside the page, without a call to navigate(), and
        // downloadBegin has to come for it all the same.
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
        // By its name this file lies in the page's folder; only its target lies outside, so a
        // check of the name alone would let it through.
        QTest::newRow("link leading out") << "leaving.htm" << false;
        QTest::newRow("fifo") << "fifo.htm" << false;
    }

    void pagesLoadOnlyFilesOfTheAllowedFolders()
    {
        QFETCH(QString, source);
        QFETCH(bool, shown);
        const QString data = m_dir.filePath(QStringLiteral("frames/data/"));
        const QString outside = m_dir.filePath(QStringLiteral("frames/outside"));
        // The folders are made for the first row only and kept for the rest, because QFile::link
        // and mkfifo fail when the name already exists.
        if (!QFileInfo::exists(data)) {
            writeFixtureFile(data + QStringLiteral("inside.htm"), "<p>FRAMED</p>");
            writeFixtureFile(data + QStringLiteral("page_files/part.htm"), "<p>FRAMED</p>");
            writeFixtureFile(
                m_dir.filePath(QStringLiteral("frames/app/ours.htm")), "<p>FRAMED</p>");
            writeFixtureFile(outside + QStringLiteral("/secret.htm"), "<p>FRAMED</p>");
            QVERIFY(QFile::link(
                outside + QStringLiteral("/secret.htm"), data + QStringLiteral("leaving.htm")));
            // Opening a FIFO for reading normally blocks until someone writes to it, and nobody
            // does here.
            QCOMPARE(
                mkfifo(QFile::encodeName(data + QStringLiteral("fifo.htm")).constData(), 0600), 0);
        }
        source.replace(QStringLiteral("OUTSIDE"), outside);
        const QString page = writeFixtureFile(data + QStringLiteral("page.htm"),
            "<p>Page</p><iframe src=\"" + source.toUtf8() + "\"></iframe>");

        PageView view;
        view.setOffline(true);
        // Set before the load, so that it already applies to the frame. One folder is given with a
        // closing slash and one without, and both must work.
        view.setAllowedFolders({data, m_dir.filePath(QStringLiteral("frames/app"))});
        QVERIFY(load(view, page)); // a FIFO must not hold the page back
        // Select-all and copy take the frames' text too.
        QCOMPARE(view.plainText().simplified(),
            shown ? QStringLiteral("Page FRAMED") : QStringLiteral("Page"));
    }
};

ORVANTA_TEST_MAIN(tst_PageView)
#include "tst_pageview.moc"

/*
 * Builds a small web site on disk once, then runs PageReferences::of over one page after another
 * and compares what it reports, in order, as strings made of a place word and a name. The site is
 * shared by all rows, while references() rewrites cells.html for each one, so a row may lean on
 * the fixture files but not on an earlier row's page. Two further tests cover a name that is not
 * UTF-8 and the sentences that problem() makes for each place.
 */
#include "FixtureFile.h"
#include "PageReferences.h"

#include <QTemporaryDir>
#include <QTest>

namespace fs = std::filesystem;

// Which local files a page uses, and where each lies: what travels with the
// page, what is outside its folder, given by a full path or missing; and that
// nothing outside the page's folder is ever read.
class tst_PageReferences : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Ends in a slash, so that a file name can be appended directly. It is set in initTestCase,
    // which Qt Test runs before the other slots.
    QString m_site;

    // Flattens a reference into one string, so that a failing QCOMPARE prints it readably: an
    // outside file shown as ../shared/logo.png becomes "outside ../shared/logo.png".
    QString describe(const PageReferences::Reference &r)
    {
        // Indexed by the number of the enum value, so the words must stand in the order of
        // PageReferences::Place. A new place needs its word here, or the index runs past the end.
        static const char *const places[] = {"inside", "outside", "absolute", "missing"};
        return QLatin1String(places[int(r.place)]) + u' ' + r.shown;
    }

private slots:
    void initTestCase()
    {
        // site/ holds the page; shared/ lies beside it, above the page's folder.
        m_site = m_dir.filePath(QStringLiteral("site/"));
        // Each file holds its own name as its content. The tests ask only where a file lies and
        // whether it exists, so none has to be a real picture.
        for (const char *name : {"cells.png", "img/a.png", "img/b.png", "img/bg.png", "my pic.png",
                 "sheet.pdf", "deep/er/x.png"})
            writeFixtureFile(m_site + QLatin1String(name), name);
        // The commented url() names a file that is never created; were CSS comments read, it would
        // turn up in the lists of the style sheet rows.
        writeFixtureFile(m_site + QStringLiteral("css/style.css"),
            "@import url(\"base.css\");\n/* url(commented.png) */\n"
            "h1 { background: url(../../shared/logo.png) }");
        // Imports style.css back, so the two sheets form a loop that the search has to leave. The
        // address is relative to css/, so ../img/bg.png is img/bg.png for the page.
        writeFixtureFile(m_site + QStringLiteral("css/base.css"),
            "@import 'style.css';\nbody { background: url( '../img/bg.png' ) }");
        writeFixtureFile(m_dir.filePath(QStringLiteral("shared/logo.png")), "logo");
        // Lies one folder down, so er/x.png must come out as deep/er/x.png, and it frames
        // cells.html back, which makes a loop of pages.
        writeFixtureFile(m_site + QStringLiteral("deep/frame.htm"),
            "<img src=\"er/x.png\"><img src=\"../../shared/logo.png\"><iframe "
            "src=\"../cells.html\">");
        // Names a picture that does exist. If a sheet outside the folder were read, secret.png
        // would show up as an extra entry.
        writeFixtureFile(
            m_dir.filePath(QStringLiteral("shared/out.css")), "p { background: url(secret.png) }");
        writeFixtureFile(m_dir.filePath(QStringLiteral("shared/secret.png")), "secret");
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("shared/logo.png")),
            m_site + QStringLiteral("leaving.png")));
        // Links a whole folder, so that out/out.css looks as if it were inside while its file lies
        // in shared/.
        QVERIFY(
            QFile::link(m_dir.filePath(QStringLiteral("shared")), m_site + QStringLiteral("out")));
        // The target is relative, so it is resolved from the link's own folder and ends at
        // site/cells.png, inside.
        QVERIFY(QFile::link(QStringLiteral("cells.png"), m_site + QStringLiteral("staying.png")));
        // The lone byte E9 is not valid UTF-8, so the name is put together as bytes and opened
        // with fopen rather than through a QString.
        const QByteArray latin1 = QFile::encodeName(m_site) + "caf\xe9.png";
        FILE *f = fopen(latin1.constData(), "w");
        QVERIFY(f);
        fclose(f);
    }

    void cleanupTestCase()
    {
        // Qt lists no name that is not UTF-8, so QTemporaryDir would leave it.
        fs::remove(QFile::encodeName(m_site).toStdString() + "caf\xe9.png");
    }

    // The order of the expected list counts, since references() compares whole lists.
    void references_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("beside") << QByteArray("<img src=\"cells.png\" alt=\"Cells\">")
                                << QStringList {"inside cells.png"};
        QTest::newRow("below, unquoted and single-quoted")
            << QByteArray("<IMG SRC=img/a.png><video poster='deep/er/x.png'></video>")
            << QStringList {"inside img/a.png", "inside deep/er/x.png"};
        QTest::newRow("above") << QByteArray("<img src=\"../shared/logo.png\">")
                               << QStringList {"outside ../shared/logo.png"};
        // A file: address is reported by its plain path, and a Windows path with a drive letter
        // counts as absolute too, its backslashes kept.
        QTest::newRow("absolute") << QByteArray(
            "<img src=\"/usr/share/pics/a.png\"><img src=\"file:///etc/hostname\">"
            "<img src=\"C:\\Pictures\\a.png\">")
                                  << QStringList {"absolute /usr/share/pics/a.png",
                                         "absolute /etc/hostname", "absolute C:\\Pictures\\a.png"};
        QTest::newRow("missing") << QByteArray("<audio src=\"gone.ogg\"></audio>")
                                 << QStringList {"missing gone.ogg"};
        QTest::newRow("other schemes and fragments") << QByteArray(
            "<img src=\"http://example.org/a.png\"><img src=\"data:image/png;base64,AA\">"
            "<a href=\"mailto:a@b.c\">m</a><a href=\"javascript:go()\">j</a>"
            "<a href=\"#top\">t</a><img src=\"//example.org/b.png\"><img src=\"\">")
                                                     << QStringList();
        // The query and fragment are cut off, %20 becomes a space, a backslash becomes a slash,
        // and img/./../cells.png shrinks to cells.png.
        QTest::newRow("percent-encoded, query and fragment")
            << QByteArray("<img src=\"my%20pic.png?v=2#x\"><img src=\"img\\b.png\">"
                          "<img src=\"img/./../cells.png\">")
            << QStringList {"inside my pic.png", "inside img/b.png", "inside cells.png"};
        // Neither next.html nor ../other.htm exists, yet neither is reported as missing: a link to
        // another page is left out, while a link to a PDF counts.
        QTest::newRow("links to pages are not files") << QByteArray(
            "<a href=\"next.html\">n</a><a href=\"sheet.pdf\">s</a>"
            "<a href=\"../other.htm#p\">o</a>") << QStringList {"inside sheet.pdf"};
        QTest::newRow("srcset") << QByteArray(
            "<img srcset=\"img/a.png 1x, img/b.png 2x\">"
            "<picture><source srcset=\"cells.png 100w,gone.png 200w\"></picture>")
                                << QStringList {"inside img/a.png", "inside img/b.png",
                                       "inside cells.png", "missing gone.png"};
        // The &quot; entities have to be decoded before the CSS is read, or they would become part
        // of the file name.
        QTest::newRow("CSS in style attributes and elements")
            << QByteArray("<div style=\"background: url(&quot;img/a.png&quot;)\"></div>"
                          "<style>body { background-image: url('img/b.png') }</style>")
            << QStringList {"inside img/a.png", "inside img/b.png"};
        // A sheet's own references are listed in full before those of a sheet it imports:
        // style.css gives base.css and the logo, and only then does base.css add bg.png.
        QTest::newRow("a style sheet's @import chain, relative to each sheet")
            << QByteArray("<link rel=\"stylesheet\" href=\"css/style.css\">")
            << QStringList {"inside css/style.css", "inside css/base.css",
                   "outside ../shared/logo.png", "inside img/bg.png"};
        QTest::newRow("@import in the page")
            << QByteArray("<style>@import \"css/base.css\";</style>")
            << QStringList {"inside css/base.css", "inside css/style.css", "inside img/bg.png",
                   "outside ../shared/logo.png"};
        QTest::newRow("a sheet outside is not read")
            << QByteArray("<link rel=stylesheet href=\"../shared/out.css\">"
                          "<link rel=stylesheet href=\"out/out.css\">")
            << QStringList {"outside ../shared/out.css", "outside out/out.css"};
        QTest::newRow("links that lead out count as outside")
            << QByteArray("<img src=\"leaving.png\"><img src=\"staying.png\">")
            << QStringList {"outside leaving.png", "inside staying.png"};
        QTest::newRow("comments and scripts hold no references") << QByteArray(
            "<!-- <img src=\"c1.png\"> --><script>var s = '<img src=\"c2.png\">';"
            "</script><img src=\"cells.png\">") << QStringList {"inside cells.png"};
        // Taken strictly, the title's value would run on to the quote before cells.png and swallow
        // the img tag.
        QTest::newRow("an unclosed comment runs to the end, a stray quote to its tag's end")
            << QByteArray("<p title=\"open><img src=\"cells.png\"><!-- <img src=\"gone.png\">")
            << QStringList {"inside cells.png"};
        QTest::newRow("each file once") << QByteArray("<img src=cells.png><img src=./cells.png>")
                                        << QStringList {"inside cells.png"};
        // The page's own files come first, then those of the framed page. The page itself, framed
        // here and again by deep/frame.htm, is not listed.
        QTest::newRow("a framed page uses its own files")
            << QByteArray("<iframe src=\"deep/frame.htm\"></iframe><iframe src=\"cells.html\">"
                          "<object data=\"sheet.pdf\"></object>")
            << QStringList {"inside deep/frame.htm", "inside sheet.pdf", "inside deep/er/x.png",
                   "outside ../shared/logo.png"};
    }

    void references()
    {
        QFETCH(QByteArray, html);
        QFETCH(QStringList, expected);
        const QString page = writeFixtureFile(m_site + QStringLiteral("cells.html"), html);
        QStringList found;
        for (const PageReferences::Reference &r :
            PageReferences::of(QFile::encodeName(page).toStdString()))
            found << describe(r);
        QCOMPARE(found, expected);
    }

    void namesPassAsBytes()
    {
        // A Latin-1 name, written as the page names it; the path holds its bytes.
        const QString page = writeFixtureFile(m_site + QStringLiteral("cafe.html"),
            "<img src=\"caf%E9.png\"><img src=\"caf%E8.png\">");
        const auto found = PageReferences::of(QFile::encodeName(page).toStdString());
        // A failing QCOMPARE returns from the test, so the indexing below cannot run past the end.
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].place, PageReferences::Place::Inside);
        // Compared as bytes: %E9 must become the single byte E9, with no conversion to UTF-8 on
        // the way.
        QCOMPARE(QByteArray::fromStdString(found[0].relative.string()), QByteArray("caf\xe9.png"));
        QVERIFY(fs::is_regular_file(found[0].path));
        QCOMPARE(found[1].place, PageReferences::Place::Missing);
    }

    void problems_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("outside") << int(PageReferences::Place::Outside) << "../shared/logo.png"
                                 << "cells.html uses ../shared/logo.png, which is outside the "
                                    "page's folder and is not copied";
        QTest::newRow("absolute") << int(PageReferences::Place::Absolute) << "/home/ann/logo.png"
                                  << "cells.html uses /home/ann/logo.png, which is given by its "
                                     "full path and is not copied";
        QTest::newRow("missing") << int(PageReferences::Place::Missing) << "img/cells.png"
                                 << "cells.html uses img/cells.png, which cannot be found and is "
                                    "not copied";
        // A file that travels with the page is no problem, so the sentence is empty.
        QTest::newRow("inside") << int(PageReferences::Place::Inside) << "cells.png"
                                << "";
    }

    void problems()
    {
        QFETCH(int, place);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        // Only the place and the shown name are set, so the sentence has to come from these two
        // and the page's name.
        PageReferences::Reference r;
        r.place = PageReferences::Place(place);
        r.shown = shown;
        QCOMPARE(PageReferences::problem(QStringLiteral("cells.html"), r), expected);
    }
};

QTEST_GUILESS_MAIN(tst_PageReferences)
#include "tst_pagereferences.moc"

/*
 * Drives a PageTable through add, move, remove and retitle steps and compares its columns with the
 * expected lists. In the main test a row's script goes through run(), which turns the steps into
 * calls on one table and returns their outcomes as text. Other tests cover a table built from
 * columns of unequal length, the check for page file names, and the title a new page takes from
 * its file. Qt Test pairs a slot with the _data slot of the same name, whose columns must match
 * the QFETCH names and types. Tables are local to a test run, so rows share no state.
 */
#include "FixtureFile.h"
#include "authoring/PageTable.h"

#include <QTemporaryDir>
#include <QTest>

// The page table's rules without any window: scripts of changes and what the
// three columns hold afterwards.
class tst_PageTable : public QObject
{
    Q_OBJECT

private:
    // "+path" adds, "^n" / "vn" move row n up / down, "-n" removes row n,
    // "=n title" retitles row n. Each change's outcome is returned in order.
    static QStringList run(PageTable &list, const QStringList &script)
    {
        QStringList outcomes;
        for (const QString &step : script) {
            // Only the first character is the command, so "--1" asks to remove row -1 while "-1"
            // removes row 1. A lone "+" leaves an empty path.
            const QString rest = step.mid(1);
            switch (step.at(0).unicode()) {
            case '+':
                // The three results stay apart in the outcomes, so a row can tell a refused
                // duplicate from a path that has no file name.
                switch (list.add(rest)) {
                case PageTable::Added::Yes:
                    outcomes << QStringLiteral("added");
                    break;
                case PageTable::Added::SameFileName:
                    outcomes << QStringLiteral("same");
                    break;
                case PageTable::Added::NoFileName:
                    outcomes << QStringLiteral("none");
                    break;
                }
                break;
            // The outcome is the row the page has afterwards, or -1 when nothing moved: "^2" in a
            // list of three gives "1". toInt() turns text that is no number into 0, so a mistyped
            // row would act on the first page.
            case '^':
                outcomes << QString::number(list.moveUp(rest.toInt()));
                break;
            case 'v':
                outcomes << QString::number(list.moveDown(rest.toInt()));
                break;
            case '-':
                // The parentheses are needed because << binds tighter than ?: and would otherwise
                // stream the bare bool.
                outcomes << (list.remove(rest.toInt()) ? QStringLiteral("true")
                                                       : QStringLiteral("false"));
                break;
            // The braces give the local result its own scope; without them the jump to the default
            // label would cross its initialisation and not compile.
            case '=': {
                // The row ends at the first space and the title is all that follows, so a title
                // may hold spaces itself.
                const bool done
                    = list.setTitle(rest.section(u' ', 0, 0).toInt(), rest.section(u' ', 1));
                outcomes << (done ? QStringLiteral("true") : QStringLiteral("false"));
                break;
            }
            default:
                // A typing error in a script ends the whole run instead of passing as a step
                // without an outcome.
                qFatal("unknown step %s", qPrintable(step));
            }
        }
        return outcomes;
    }

    static QStringList names(const QStringList &paths)
    {
        QStringList result;
        // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole path; a path ending in
        // a slash gives an empty name.
        for (const QString &path : paths)
            result << path.mid(path.lastIndexOf(u'/') + 1);
        return result;
    }

private slots:
    void changes_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("paths");

        // The first two paths share a file name in different folders, and the third differs from
        // them only in case. The last two clash with nothing.
        const QString a = QStringLiteral("/p/one/Intro.htm");
        const QString b = QStringLiteral("/p/two/Intro.htm");
        const QString c = QStringLiteral("/p/three/intro.htm");
        const QString d = QStringLiteral("/p/Map.PNG");
        const QString e = QStringLiteral("/p/notes.txt");

        QTest::newRow("adds in order, titled by file name")
            << QStringList {"+" + a, "+" + d} << QStringList {"added", "added"}
            << QStringList {"Intro.htm", "Map.PNG"} << QStringList {a, d};
        QTest::newRow("same file name from another folder is refused")
            << QStringList {"+" + a, "+" + b} << QStringList {"added", "same"}
            << QStringList {"Intro.htm"} << QStringList {a};
        QTest::newRow("the name's case counts")
            << QStringList {"+" + a, "+" + b, "+" + c} << QStringList {"added", "same", "added"}
            << QStringList {"Intro.htm", "intro.htm"} << QStringList {a, c};
        // The clash is checked against the file name, not the title shown: the page is called
        // "Welcome" by then, yet a second Intro.htm is refused.
        QTest::newRow("a retitled page still holds its file name")
            << QStringList {"+" + a, "=0 Welcome", "+" + b} << QStringList {"added", "true", "same"}
            << QStringList {"Welcome"} << QStringList {a};
        QTest::newRow("a title equal to a file name is no file name")
            << QStringList {"+" + d, "=0 Intro.htm", "+" + a}
            << QStringList {"added", "true", "added"} << QStringList {"Intro.htm", "Intro.htm"}
            << QStringList {d, a};
        QTest::newRow("a path without a file name adds nothing")
            << QStringList {"+", "+/p/folder/"} << QStringList {"none", "none"} << QStringList {}
            << QStringList {};
        QTest::newRow("up") << QStringList {"+" + a, "+" + d, "+" + e, "^2"}
                            << QStringList {"added", "added", "added", "1"}
                            << QStringList {"Intro.htm", "notes.txt", "Map.PNG"}
                            << QStringList {a, e, d};
        QTest::newRow("down") << QStringList {"+" + a, "+" + d, "+" + e, "v0"}
                              << QStringList {"added", "added", "added", "1"}
                              << QStringList {"Map.PNG", "Intro.htm", "notes.txt"}
                              << QStringList {d, a, e};
        // "^1" takes the retitled page to row 0 and "v0" brings it back to row 1, so the order
        // ends as it began and only the outcomes "0" and "1" show the moves.
        QTest::newRow("title moves with its page")
            << QStringList {"+" + a, "+" + d, "=1 Map", "^1", "v0"}
            << QStringList {"added", "added", "true", "0", "1"} << QStringList {"Intro.htm", "Map"}
            << QStringList {a, d};
        QTest::newRow("first up and last down stay")
            << QStringList {"+" + a, "+" + d, "^0", "v1"}
            << QStringList {"added", "added", "-1", "-1"} << QStringList {"Intro.htm", "Map.PNG"}
            << QStringList {a, d};
        // With one page, row 0 is the only valid row. Both -1 and 1 are tried on every operation,
        // to catch a missing check at either end.
        QTest::newRow("no row: nothing moves, goes or is retitled")
            << QStringList {"+" + a, "^-1", "v-1", "--1", "-1", "^1", "v1", "=-1 x", "=1 x"}
            << QStringList {"added", "-1", "-1", "false", "false", "-1", "-1", "false", "false"}
            << QStringList {"Intro.htm"} << QStringList {a};
        QTest::newRow("empty list")
            << QStringList {"^0", "v0", "-0", "=0 x"} << QStringList {"-1", "-1", "false", "false"}
            << QStringList {} << QStringList {};
        QTest::newRow("remove the middle page")
            << QStringList {"+" + a, "+" + d, "+" + e, "-1"}
            << QStringList {"added", "added", "added", "true"}
            << QStringList {"Intro.htm", "notes.txt"} << QStringList {a, e};
        // Removing a page must free its file name as well. The path left at the end is the second
        // folder's, which shows that the new page went in.
        QTest::newRow("a removed name may come again")
            << QStringList {"+" + a, "-0", "+" + b} << QStringList {"added", "true", "added"}
            << QStringList {"Intro.htm"} << QStringList {b};
    }

    void changes()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, outcomes);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, paths);

        PageTable list;
        // The script has to run before the columns are read, since it fills the table they come
        // from.
        QCOMPARE(run(list, script), outcomes);
        QCOMPARE(list.titles(), titles);
        QCOMPARE(list.paths(), paths);
        // The expected file names are worked out from the expected paths, so this column must
        // follow every move and removal without a list of its own in the rows.
        QCOMPARE(list.fileNames(), names(paths));
        QCOMPARE(list.count(), titles.size());
    }

    void columnsOfUnequalLengthAreEvenedOut()
    {
        // The longest column sets the row count, here two titles, and the shorter ones are filled
        // up with empty strings. The missing file names stay empty even where a path is known.
        PageTable list({"One", "Two"}, {"/p/One.htm"}, {});
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.paths(), QStringList({"/p/One.htm", ""}));
        QCOMPARE(list.fileNames(), QStringList({"", ""}));
        // Moving a row must carry the filled-in cells too, or the only path would end up beside
        // the wrong title.
        QCOMPARE(list.moveDown(0), 1);
        QCOMPARE(list.titles(), QStringList({"Two", "One"}));
        QCOMPARE(list.paths(), QStringList({"", "/p/One.htm"}));
    }

    void pageFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("page");
        QTest::newRow("htm") << "/p/a.htm" << true;
        QTest::newRow("HTML") << "/p/A.HTML" << true;
        QTest::newRow("Txt") << "/p/read me.Txt" << true;
        QTest::newRow("gif") << "/p/x.gif" << true;
        QTest::newRow("jpg") << "/p/x.jpg" << true;
        QTest::newRow("png") << "/p/x.Png" << true;
        QTest::newRow("xhtml") << "/p/a.XHTML" << true;
        QTest::newRow("webp") << "/p/photo.webp" << true;
        QTest::newRow("svg") << "/p/drawing.Svg" << true;
        // The accepted endings are an exact list apart from case, so a near relative of "jpg" is
        // still refused.
        QTest::newRow("jpeg is not offered") << "/p/x.jpeg" << false;
        // Only the last extension counts. The next rows need a dot before the ending and a file
        // name after the last slash.
        QTest::newRow("backup of a page") << "/p/a.htm.bak" << false;
        QTest::newRow("no extension") << "/p/htm" << false;
        QTest::newRow("folder named like a page") << "/p/a.htm/" << false;
        QTest::newRow("document") << "/p/a.doc" << false;
    }

    void pageFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, page);
        QCOMPARE(PageTable::isPageFile(path), page);
    }

    void newPageTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::newRow("a page's title") << "p12_conclusion.html"
                                        << QByteArray("<html><head><title>Conclusion</title>"
                                                      "</head><body>x</body></html>")
                                        << "Conclusion";
        // Runs of white space become one space and the ends are trimmed. Named, decimal and
        // hexadecimal references are all decoded, so &eacute; and &#xE9; both give the same
        // letter.
        QTest::newRow("capitals, attributes, spaces and references")
            << "a.HTM"
            << QByteArray("<HTML><TITLE lang=\"en\">\n  Rocks &amp;  minerals&#8217; "
                          "&eacute;t&#xE9;\n</TITLE>")
            << "Rocks & minerals\u2019 \u00e9t\u00e9";
        // The literal is split after \x99 because a hex escape takes every hex digit that follows,
        // and the "ea" of "eau" would be read as part of it.
        QTest::newRow("UTF-8 without a charset") << "c.htm"
                                                 << QByteArray("<title>Le cycle de l\xe2\x80\x99"
                                                               "eau \xc3\xa9t\xc3\xa9</title>")
                                                 << "Le cycle de l\u2019eau \u00e9t\u00e9";
        // The single byte E9 is no valid UTF-8 before "<", so the right letter appears only if the
        // declared charset is used.
        QTest::newRow("the page's own charset")
            << "d.htm" << QByteArray("<meta charset=\"windows-1252\"><title>Caf\xe9</title>")
            << "Caf\u00e9";
        QTest::newRow("an empty title") << "e.htm" << QByteArray("<title> \n </title>") << "e.htm";
        QTest::newRow("no title") << "f.html" << QByteArray("<p>Just text</p>") << "f.html";
        QTest::newRow("a title left open")
            << "g.htm" << QByteArray("<title>Never closed") << "g.htm";
        QTest::newRow("a text file names none")
            << "h.txt" << QByteArray("<title>No</title>") << "h.txt";
        // Forty words of five characters make 200. The expected title keeps 24 of them, 119
        // characters once trimmed, and the ellipsis brings it to 120.
        QTest::newRow("too long for a project: cut at a word")
            << "i.htm" << (QByteArray("<title>") + QByteArray("word ").repeated(40) + "</title>")
            << QString(QStringLiteral("word ").repeated(24).trimmed() + QStringLiteral("\u2026"));
    }

    // A new page starts with the title it gives itself; others with their file name.
    void newPageTitles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QTemporaryDir dir;
        PageTable list;
        // The file has to be on disk before its path is added, because the expected title comes
        // from its content.
        QCOMPARE(list.add(writeFixtureFile(dir.filePath(name), content)), PageTable::Added::Yes);
        QCOMPARE(list.titles(), QStringList {title});
        QCOMPARE(list.fileNames(), QStringList {name});
        // A title typed afterwards is the page's, whatever the page says.
        QVERIFY(list.setTitle(0, QStringLiteral("Typed")));
        QCOMPARE(list.titles(), QStringList {QStringLiteral("Typed")});
    }
};

// No application object is created, so code tested here must not depend on one. The moc include
// below is needed because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_PageTable)
#include "tst_pagetable.moc"

/*
 * Checks text conversions from tables: each _data function supplies the rows, and the test of the
 * same name runs once for each of them. Inputs and expected results are plain values, so most
 * tests need nothing around them. The options test is the exception: it creates files and changes
 * the current folder, because an argument that looks like an option may also name a file there.
 */
#include "CommandLineOptions.h"
#include "FileFilter.h"
#include "TextRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The rules that turn texts: the project path on a command line, the options
// every program answers, long runs in messages, the file dialogs' filters.
class tst_TextRules : public QObject
{
    Q_OBJECT

private slots:
    void projectPathFromCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("only spaces") << QStringList {"   "} << "";
        QTest::newRow("plain") << QStringList {"/s/Nile.Ovd"} << "/s/Nile.Ovd";
        // The pieces are joined again with one space each, so a path typed without quotes survives
        // the shell.
        QTest::newRow("unquoted with spaces, split by the shell")
            << QStringList {"/home/a/My", "Show.Ovd"} << "/home/a/My Show.Ovd";
        QTest::newRow("one argument with spaces")
            << QStringList {"/home/a/My Show.Ovd"} << "/home/a/My Show.Ovd";
        QTest::newRow("quoted") << QStringList {"\"/home/a/My Show.Ovd\""} << "/home/a/My Show.Ovd";
        // A leading quote costs the text its first and last character, whatever the last one is:
        // Show.Ovd ends as Show.Ov.
        QTest::newRow("opening quote only loses the last character too")
            << QStringList {"\"/home/a/My Show.Ovd"} << "/home/a/My Show.Ov";
        QTest::newRow("spaces around quotes") << QStringList {"  \"/x y.Ovd\"  "} << "/x y.Ovd";
        // Only spaces are trimmed from the ends, so a tab remains part of the path.
        QTest::newRow("tabs are kept") << QStringList {"\t/x.Ovd"} << "\t/x.Ovd";
    }

    void projectPathFromCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QCOMPARE(TextRules::projectPathFromArguments(arguments), path);
    }

    void longRunsMayBreakInMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("broken"); // "|" stands for a zero-width space
        // /a/b.htm has exactly 8 characters, the limit used below, so a run of that length stays
        // whole despite its marks.
        QTest::newRow("short words stay") << "The file /a/b.htm\nNot found"
                                          << "The file /a/b.htm\nNot found";
        QTest::newRow("a long path breaks after its marks")
            << "at /home/ann/My-Shows/nile_pages.htm now"
            << "at /|home/|ann/|My-|Shows/|nile_|pages.|htm now";
        // 18 characters are cut into 8, 8 and 2.
        QTest::newRow("a run without marks breaks every 8") << "xxxxxxxxxxxxxxxxxx"
                                                            << "xxxxxxxx|xxxxxxxx|xx";
        QTest::newRow("nothing after the run's last character") << "aaaaaaa/b/c/"
                                                                << "aaaaaaa/|b/|c/";
        // Seven letters and the two halves of the pair make 9 units. A cut at 8 would fall inside
        // the pair, so it moves behind it.
        QTest::newRow("a surrogate pair is not split")
            << QStringLiteral("aaaaaaa\U0001F30Dbb") << QStringLiteral("aaaaaaa\U0001F30D|bb");
    }

    void longRunsMayBreakInMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, broken);
        const QString result = TextRules::breakLongRuns(text, 8);
        QCOMPARE(QString(result).replace(QChar(0x200B), u'|'), broken);
        // Taking the breaks out must give back the text, so nothing else was changed or lost.
        QCOMPARE(QString(result).remove(QChar(0x200B)), text);
    }

    void commandLineOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status"); // -1: the program goes on
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QStringList>("path"); // what is left once the switches are taken
        const QStringList none;
        QTest::newRow("nothing") << none << -1 << "" << none;
        QTest::newRow("help") << QStringList {"--help"} << 0 << "Usage: orvaplay" << none;
        QTest::newRow("short help") << QStringList {"-h"} << 0 << "Usage: orvaplay" << none;
        QTest::newRow("version") << QStringList {"--version"} << 0 << "Orvaplay 1.2" << none;
        QTest::newRow("unknown option")
            << QStringList {"--full"} << 2 << "unknown option '--full'" << none;
        QTest::newRow("a path") << QStringList {"/shows/My", "Show.Ovd"} << -1 << ""
                                << QStringList {"/shows/My", "Show.Ovd"};
        // The arguments are judged together: "--help me.Ovd" is not the help option, and no file
        // has that name, so it ends with status 2.
        QTest::newRow("help as part of a path")
            << QStringList {"--help", "me.Ovd"} << 2 << "unknown option" << none;
        QTest::newRow("a file named like an option")
            << QStringList {"--named.Ovd"} << -1 << "" << QStringList {"--named.Ovd"};
        QTest::newRow("the program's own switch") << QStringList {"--kiosk", "/shows/My",
            "Show.Ovd"} << -1 << "" << QStringList {"/shows/My", "Show.Ovd"};
        QTest::newRow("its switch alone") << QStringList {"--kiosk"} << -1 << "" << none;
        // The switch is taken only from the front; further back it belongs to the path.
        QTest::newRow("the switch inside a path stays") << QStringList {
            "/shows/My", "--kiosk"} << -1 << "" << QStringList {"/shows/My", "--kiosk"};
        // A file called "--kiosk show.Ovd" exists in the test's folder, so the switch is left in
        // place as part of its name.
        QTest::newRow("a file named like the switch") << QStringList {"--kiosk", "show.Ovd"} << -1
                                                      << "" << QStringList {"--kiosk", "show.Ovd"};
    }

    void commandLineOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, printed);
        QFETCH(QStringList, path);
        QTemporaryDir dir;
        const QString here = QDir::currentPath();
        // The files below have relative names, so they must be created, and the options handled,
        // while this is the current folder.
        QDir::setCurrent(dir.path());
        for (const char *name : {"--named.Ovd", "--kiosk show.Ovd"}) {
            QFile named(QString::fromLatin1(name));
            QVERIFY(named.open(QIODevice::WriteOnly));
        }
        const CommandLineOptions options(QStringLiteral("Orvaplay"),
            QStringLiteral("Usage: orvaplay [PROJECT]\n"), {QStringLiteral("--kiosk")});
        QString out;
        QString err;
        const auto result = options.handle(arguments, &out, &err);
        // Removes the switches from the list itself, so it comes after handle(), which is to see
        // the arguments as given.
        options.takeFlags(arguments);
        // Restored before the checks, which may return early, and before the temporary folder is
        // deleted.
        QDir::setCurrent(here);
        QCOMPARE(result.value_or(-1), status);
        QVERIFY2((out + err).contains(printed), qPrintable(out + err));
        // With a status the program would end, so what is left of the arguments matters only
        // without one.
        if (!result)
            QCOMPARE(arguments, path);
    }

    void fileFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("qt");
        // Each letter becomes a pair of both cases, so nile.ovd matches as well as Nile.OVD.
        QTest::newRow("project") << "Orvanta File (*.Ovd)|*.Ovd"
                                 << QStringList {"Orvanta File (*.[Oo][Vv][Dd])"};
        // Labels and patterns alternate between the bars. Semicolons turn into spaces, and a label
        // without brackets, like All, gets its pattern added.
        QTest::newRow("two patterns, two filters")
            << "Pictures (*.jpg;*.gif)|*.jpg;*.gif|All|*.*"
            << QStringList {"Pictures (*.[Jj][Pp][Gg] *.[Gg][Ii][Ff])", "All (*.*)"};
    }

    void fileFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, qt);
        QCOMPARE(FileFilter::toQtFilters(filter), qt);
    }
};

// Needs no display, as nothing here uses a window.
QTEST_GUILESS_MAIN(tst_TextRules)
#include "tst_textrules.moc"

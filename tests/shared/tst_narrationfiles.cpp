/*
 * Checks that a narration's name is the page's full file name, then ".narration." and a known
 * ending, first on bare strings and then against a temporary folder. The folder test builds up
 * step by step, so each lookup depends on the files made before it.
 */
#include "NarrationFiles.h"

#include <QTemporaryDir>
#include <QtTest>

// A page's narration is found beside it by its name alone; other files that
// merely start like it are not taken for it.
class tst_NarrationFiles : public QObject
{
    Q_OBJECT

private slots:
    void belongsTo_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("belongs");
        QTest::newRow("opus") << "cells.html.narration.opus" << true;
        QTest::newRow("m4a") << "cells.html.narration.m4a" << true;
        QTest::newRow("its words") << "cells.html.narration.words" << true;
        // The prefix matches here, so the ending alone must turn it down.
        QTest::newRow("another kind") << "cells.html.narration.txt" << false;
        QTest::newRow("another page") << "cells2.html.narration.opus" << false;
        QTest::newRow("the page itself") << "cells.html" << false;
        QTest::newRow("a picture of it") << "cells.html.png" << false;
    }
    void belongsTo()
    {
        QFETCH(QString, file);
        QFETCH(bool, belongs);
        QCOMPARE(NarrationFiles::belongsTo(file, QStringLiteral("cells.html")), belongs);
    }

    void findsTheNarrationBesideThePage()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("cells.html");
        QVERIFY(NarrationFiles::find(page).isEmpty());
        // The temporary QFile closes at the end of this statement, leaving an empty file with an
        // ending that find must pass over.
        QFile(NarrationFiles::pathFor(page, "txt")).open(QIODevice::WriteOnly);
        QVERIFY(NarrationFiles::find(page).isEmpty());
        QFile wav(NarrationFiles::pathFor(page, "wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        QCOMPARE(NarrationFiles::find(page), dir.filePath("cells.html.narration.wav"));
        // The words file swaps the sound's last ending: "cells.html.narration.wav" gives
        // "cells.html.narration.words".
        QCOMPARE(NarrationFiles::wordsPath(NarrationFiles::find(page)),
            dir.filePath("cells.html.narration.words"));
        // A folder of that name is no narration.
        QVERIFY(QDir(dir.path()).mkdir("cells.html.narration.opus"));
        // The wav is still there, so the folder must be skipped without ending the search.
        QCOMPARE(NarrationFiles::find(page), dir.filePath("cells.html.narration.wav"));
    }
};

QTEST_GUILESS_MAIN(tst_NarrationFiles)
#include "tst_narrationfiles.moc"

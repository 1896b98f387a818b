/*
 * Checks the way from a stretch of the text read aloud to the place where the page draws it, given
 * as a node number and an offset in that node at each end. A test builds one map from the reading
 * and the list of nodes, asks it for ranges, and cuts the nodes at the answer to compare the
 * words. Small tables cover one difference between the two texts at a time; a long generated page
 * mixes them, noting the right place of each word while it is built.
 */
#include "PageTextMap.h"

#include <QRandomGenerator>
#include <QTest>

// How words of the text read aloud are found among a page's text nodes.
class tst_PageTextMap : public QObject
{
    Q_OBJECT

private:
    // What the page shows over a range, as the page view would cut it out.
    static QString shown(const QStringList &nodes, const PageTextMap::Range &r)
    {
        // An invalid range reads as empty, which is how a row says that its word is not drawn.
        if (!r.isValid())
            return QString();
        QString out;
        for (int n = r.from.node; n <= r.to.node; ++n) {
            // Only the end nodes are cut, and the end offset is exclusive: "cycle" over "cy" and
            // "cle" runs from offset 0 of node 2 to offset 3 of node 3.
            const int from = n == r.from.node ? r.from.offset : 0;
            const int to = n == r.to.node ? r.to.offset : int(nodes[n].size());
            out += nodes[n].mid(from, to - from);
        }
        return out;
    }

private slots:
    void findsWords_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QString>("word");
        // Counts from zero, in the reading and not in the nodes.
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one node, same text")
            << "Plain text page.\nLine two." << QStringList {"Plain text page.\nLine two."} << "two"
            << 0 << "two";
        // The second "the" is meant, the one after "sky", where the node has a line break and five
        // spaces instead of one space.
        QTest::newRow("white space laid out otherwise")
            << "High in the sky the air is cold."
            << QStringList {"\n  ", "High in the sky\n     the air is cold.", "\n"} << "the" << 1
            << "the";
        QTest::newRow("word split over nested elements")
            << "The water cycle" << QStringList {"The ", "water ", "cy", "cle"} << "cycle" << 0
            << "cycle";
        QTest::newRow("link in a sentence")
            << "Follow the link to the sea now."
            << QStringList {"Follow ", "the link to the sea", " now."} << "now" << 0 << "now";
        // The node keeps the spelling of the source, so the match must ignore case and the result
        // is in small letters.
        QTest::newRow("capitals from the style sheet")
            << "Second STEP\nThird" << QStringList {"Second ", "step", "\n", "Third"} << "STEP" << 0
            << "step";
        // The tab and the line break are only in the reading; in the nodes, the end of a node
        // alone parts the words.
        QTest::newRow("table cells")
            << "Cell A\tCell B\nHead\tx" << QStringList {"Cell A", "Cell B", "Head", "x"} << "Head"
            << 0 << "Head";
        QTest::newRow("entities, no-break space")
            << QString::fromUtf8("Rain & snow fall; café <3")
            << QStringList {QString::fromUtf8("Rain & snow\u00a0fall; café <3")} << "fall" << 0
            << "fall";
        // Four characters of the reading cover five in the node, as the hyphen lies inside the
        // range.
        QTest::newRow("soft hyphen drawn only")
            << "so soft" << QStringList {QString::fromUtf8("so so\u00adft")} << "soft" << 0
            << QString::fromUtf8("so\u00adft");
        QTest::newRow("list box choices read, not drawn")
            << "Pick one\nOpt one\nOpt two\nthen go." << QStringList {"Pick one", "then go."}
            << "go" << 0 << "go";
        // The second "Opt" is the one in "Opt two"; a word near it must not be given in its place.
        QTest::newRow("a choice itself is not shown")
            << "Pick one\nOpt one\nOpt two\nthen go." << QStringList {"Pick one", "then go."}
            << "Opt" << 1 << "";
        QTest::newRow("text field drawn, not read")
            << "Name: Send the form." << QStringList {"Name: ", "Area text", "Send the form."}
            << "form" << 0 << "form";
        QString many;
        for (int i = 0; i < 60; ++i)
            many += QStringLiteral("Choice %1\n").arg(i);
        QTest::newRow("a long stretch read, not drawn")
            << "Before it. " + many + "After it." << QStringList {"Before it. ", "After it."}
            << "After" << 0 << "After";
        QString longer;
        for (int i = 0; i < 300; ++i)
            longer += QStringLiteral("Choice %1\n").arg(i);
        // These lines make 600 words with no counterpart, against 120 in the shorter row before.
        QTest::newRow("a stretch read, not drawn, longer than the look-ahead")
            << "Before it. " + longer + "After it." << QStringList {"Before it. ", "After it."}
            << "After" << 0 << "After";
        // "Green" is read before "Your favourite" but drawn after it; taking it as a match would
        // break the common order of the two texts.
        QTest::newRow("a word read in one place, drawn in another")
            << "Colour: Red Green Blue. Your favourite: is here."
            << QStringList {"Colour: ", "Your favourite: ", "Green", " is here."} << "Green" << 0
            << "";
        QTest::newRow("choices read before the first word drawn")
            << "Opt one\nOpt two\nPick a colour then go." << QStringList {"Pick a colour then go."}
            << "Pick" << 0 << "Pick";
        QTest::newRow("a text field drawn after the last word read")
            << "Pick a colour then go." << QStringList {"Pick a colour then go.", "then go."}
            << "go" << 0 << "go";
        // With "the" and "red" matched on either side, the one word left between them on the page
        // is taken for the one read.
        QTest::newRow("a word spelt otherwise just before a word found once")
            << "the colour red is warm" << QStringList {"the color red is warm"} << "colour" << 0
            << "color";
        // The nodes differ in case, so the result tells which copy was found: the third "go"
        // belongs to the second node.
        QTest::newRow("no word once in each text")
            << "go on, go on. Stop Stop Stop. go on, go on."
            << QStringList {"go on, go on.", "GO ON, GO ON."} << "go" << 2 << "GO";
        QTest::newRow("unrelated texts")
            << "Hello world" << QStringList {"Goodbye moon"} << "world" << 0 << "";
        QTest::newRow("no nodes") << "Hello world" << QStringList {} << "world" << 0 << "";
    }

    void findsWords()
    {
        QFETCH(QString, reading);
        QFETCH(QStringList, nodes);
        QFETCH(QString, word);
        QFETCH(int, occurrence);
        QFETCH(QString, expected);

        qsizetype at = -1;
        // Starting at -1 makes the first search begin at 0; each further one begins just past the
        // last hit.
        for (int n = 0; n <= occurrence; ++n)
            at = reading.indexOf(word, at + 1);
        // Guards the row itself: its word has to be in the reading.
        QVERIFY(at >= 0);
        const PageTextMap map(reading, nodes);
        QCOMPARE(shown(nodes, map.range(at, word.size())), expected);
    }

    // A sentence over several nodes covers all of them, and each word of a
    // page is found at its own place, not at an earlier copy of it.
    void sentencesAndRepeatedWords()
    {
        const QString reading = "Evaporation\n\nPlants give off water vapour. Water rises.";
        const QStringList nodes {
            "\n", "Evaporation", "\n", "Plants give off ", "water", " vapour.", " Water rises."};
        const PageTextMap map(reading, nodes);
        // "Evaporation" and two line breaks take 13 characters, and the sentence has 29. It ends
        // at offset 8 of node 5, the full length of " vapour.".
        const PageTextMap::Range sentence = map.range(13, 29);
        QCOMPARE(sentence.from, (PageTextMap::Place {3, 0}));
        QCOMPARE(sentence.to, (PageTextMap::Place {5, 8}));
        // Offset 1 skips the space that opens node 6. The "water" of node 4 differs only in case
        // and must not be taken.
        const PageTextMap::Range second = map.range(reading.lastIndexOf("Water"), 5);
        QCOMPARE(second.from, (PageTextMap::Place {6, 1}));
        // An empty range, and one that starts at the end of the reading, have no place.
        QVERIFY(!map.range(0, 0).isValid());
        QVERIFY(!map.range(reading.size(), 10).isValid());
    }

    // A page long enough to be split at words found once many times over,
    // with parts read but not drawn and drawn but not read, words broken by
    // soft hyphens, lines laid out otherwise and words read in one place but
    // drawn in another: each word both show in the same place is found where
    // the page draws it, the others nowhere.
    void longPage()
    {
        // The fixed seed gives the same page in each run. One more or one fewer draw anywhere
        // below changes everything after it.
        QRandomGenerator random(7);
        QStringList vocabulary;
        for (int k = 0; k < 400; ++k) {
            QString word;
            // Words have two to seven letters.
            for (int n = 2 + int(random.bounded(6)); n > 0; --n)
                word += QChar(u'a' + random.bounded(26));
            vocabulary << word;
        }
        QString reading;
        // Starts with one empty node, so that last() has something to append to.
        QStringList nodes {QString()};
        struct Shown
        {
            qsizetype start;
            qsizetype length;
            // Where the word's first character lands in the nodes.
            PageTextMap::Place place;
        };
        std::vector<Shown> words;
        // Starts in the reading of the words that are drawn elsewhere.
        std::vector<qsizetype> moved;
        for (int k = 0; k < 6000; ++k) {
            if (k % 1000 == 100) {
                moved.push_back(reading.size());
                reading += QStringLiteral("moved%1 ").arg(k);
            }
            // Draws the word read 300 rounds ago: at 400 comes "moved100", with many matching
            // words in between.
            if (k % 1000 == 400)
                nodes.last() += QStringLiteral("moved%1 ").arg(k - 300);
            // Common words mostly, and now and then one the page has once.
            const QString word = random.bounded(4) == 0
                ? vocabulary[int(random.bounded(vocabulary.size()))] + QString::number(k)
                : vocabulary[int(random.bounded(40))];
            // Nodes change only between words here, so each word lies whole in one node.
            if (random.bounded(6) == 0)
                nodes << QString();
            // Has to come before the word is added: the sizes of both texts are then its start in
            // each.
            words.push_back(
                {reading.size(), word.size(), {int(nodes.size() - 1), int(nodes.last().size())}});
            // The white space is drawn by lot for each text separately, so line breaks seldom fall
            // together.
            reading += word + (random.bounded(12) == 0 ? "\n" : " ");
            // The hyphen goes in after the first letter, so the place noted for the word still
            // holds.
            nodes.last() += k % 97 == 0 ? word.left(1) + QChar(0x00ad) + word.mid(1) : word;
            nodes.last() += random.bounded(9) == 0 ? "\n      " : " ";
            if (k % 500 == 250) {
                for (int n = 0; n < 8; ++n)
                    reading += QStringLiteral("Choice %1\n").arg(k * 10 + n);
            }
            // The words that follow may go on in this same node, so their offsets then count the
            // typed text too.
            if (k % 700 == 350)
                nodes << QStringLiteral("typed into a field %1 ").arg(k);
        }
        const PageTextMap map(reading, nodes);
        for (const Shown &word : words) {
            const PageTextMap::Range r = map.range(word.start, word.length);
            const QString expected = reading.mid(word.start, word.length);
            // The place is compared as well as the text, since a common word would read the same
            // at a wrong copy. Soft hyphens are taken out because the reading has none.
            if (!(r.from == word.place) || shown(nodes, r).remove(QChar(0x00ad)) != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\" at %2 shown as \"%3\" at node %4")
                                     .arg(expected)
                                     .arg(word.start)
                                     .arg(shown(nodes, r))
                                     .arg(r.from.node)));
        }
        // The five characters are the letters "moved" without the number.
        for (const qsizetype start : moved)
            QVERIFY(!map.range(start, 5).isValid());
    }
};

QTEST_GUILESS_MAIN(tst_PageTextMap)
#include "tst_pagetextmap.moc"

/*
 * Checks the two steps between a speech engine's word events and the word to mark in the text. An
 * event gives a position in a sentence, which is turned into the span of one word; timed words
 * then go into a timeline, which answers what is heard at a given millisecond and when the next
 * word starts. The tests take the steps apart: the timeline gets words made up by hand, so no
 * sound is needed.
 */
#include "WordLocator.h"
#include "WordTimeline.h"

#include <QTest>

// How espeak-ng's word events become the places of the words heard.
class tst_SpokenWords : public QObject
{
    Q_OBJECT

private:
    // The time comes first here but last in HeardWord; the 40 is the same for each word, as no
    // check reads it.
    static HeardWord word(
        qint64 ms, qsizetype start, qsizetype length = 3, qsizetype sentenceStart = 0, int text = 0)
    {
        return {text, start, length, sentenceStart, 40, ms};
    }

private slots:
    // The positions are the ones espeak-ng 1.51 gives for these sentences.
    void wordAtEvent_data()
    {
        QTest::addColumn<QString>("sentence");
        // Positions count from one: 5 is the c of café, and 0 stands before the text.
        QTest::addColumn<int>("codePoint");
        QTest::addColumn<QString>("word");

        const QString cafe = QString::fromUtf8("The café is open.");
        QTest::newRow("first word") << cafe << 1 << "The";
        QTest::newRow("accented word") << cafe << 5 << QString::fromUtf8("café");
        QTest::newRow("after an accent") << cafe << 10 << "is";
        QTest::newRow("last word, stop left out") << cafe << 13 << "open";

        const QString emoji = QString::fromUtf8("A \U0001F600 smile, then words.");
        QTest::newRow("emoji read by its name") << emoji << 3 << QString::fromUtf8("\U0001F600");
        QTest::newRow("code points, not QChars") << emoji << 5 << "smile";
        QTest::newRow("after the comma") << emoji << 12 << "then";

        const QString money = QStringLiteral("It costs $1,990 in 2024, e.g. today.");
        // Position 10 is the dollar sign and 12 the comma, yet both give the whole number.
        QTest::newRow("currency sign leads to the number") << money << 10 << "1,990";
        QTest::newRow("digit group inside a number") << money << 12 << "1,990";
        // Position 21 is the second digit of 2024, so a place inside a word gives all of it.
        QTest::newRow("year, comma left out") << money << 21 << "2024";
        QTest::newRow("abbreviation, as Qt cuts it") << money << 26 << "e";

        const QString dash = QStringLiteral("Water\u2014rain & snow: \"drops\" (small) fall.");
        QTest::newRow("before a dash") << dash << 1 << "Water";
        QTest::newRow("after a dash") << dash << 7 << "rain";
        QTest::newRow("ampersand read as and") << dash << 12 << "&";
        QTest::newRow("opening quote") << dash << 20 << "drops";
        QTest::newRow("opening bracket") << dash << 28 << "small";

        const QString apostrophe = QStringLiteral("Don't stop; it's well-known.");
        QTest::newRow("apostrophe kept") << apostrophe << 1 << "Don't";
        QTest::newRow("on the space before") << apostrophe << 6 << "stop";
        QTest::newRow("hyphenated first half") << apostrophe << 18 << "well";

        QTest::newRow("dash between spaces") << QStringLiteral("Wait \u2014 go") << 6 << "\u2014";
        QTest::newRow("only spaces follow") << QStringLiteral("Hi.  ") << 4 << "";
        QTest::newRow("past the end") << cafe << 40 << "";
        QTest::newRow("zero") << cafe << 0 << "";
    }

    void wordAtEvent()
    {
        QFETCH(QString, sentence);
        QFETCH(int, codePoint);
        QFETCH(QString, word);
        const WordLocator::Span span
            = WordLocator::wordAt(sentence, WordLocator::indexOfCodePoint(sentence, codePoint));
        // An empty word in the row means that no valid span may come back.
        QCOMPARE(span.isValid(), !word.isEmpty());
        if (span.isValid())
            QCOMPARE(sentence.mid(span.start, span.length), word);
    }

    void timeline()
    {
        WordTimeline t;
        QVERIFY(!t.wordAt(0).isValid());
        QCOMPARE(t.nextStartAfter(0), -1);

        t.add(word(100, 0));
        t.add(word(300, 4));
        t.add(word(350, 4)); // the same word named twice: no new word
        t.add(word(400, 2)); // a stray event back in the same sentence
        t.add(word(500, 8));
        t.add(word(450, 0, 5, 20)); // a new sentence, its time moved up
        // Six words were added; the repeat at 350 and the step back at 400 are left out.
        QCOMPARE(t.size(), 4);

        QVERIFY(!t.wordAt(99).isValid());
        QCOMPARE(t.nextStartAfter(99), 100);
        QCOMPARE(t.wordAt(100).start, 0);
        QCOMPARE(t.wordAt(299).start, 0);
        QCOMPARE(t.nextStartAfter(299), 300);
        QCOMPARE(t.wordAt(420).start, 4);
        // Two words now start at 500, one of them moved up from 450; the one added last is given.
        QCOMPARE(t.wordAt(500).sentenceStart, 20);
        QCOMPARE(t.wordAt(500).ms, 500);
        QCOMPARE(t.nextStartAfter(500), -1);

        // The word from 300 is still being heard at 320 and stays; only the one from 100 goes.
        t.dropBefore(320);
        QCOMPARE(t.wordAt(320).start, 4);
        QCOMPARE(t.size(), 3);
        t.dropBefore(10000);
        // The last word stays, however late the time.
        QCOMPARE(t.size(), 1);
        QCOMPARE(t.wordAt(10000).sentenceStart, 20);
    }

    void laterTextMayStartAnywhere()
    {
        // Word and sentence both go back from 30 to 0, but the text number rises from 0 to 1, so
        // the word is kept.
        WordTimeline t;
        t.add(word(0, 30, 3, 30, 0));
        t.add(word(100, 0, 3, 0, 1));
        QCOMPARE(t.size(), 2);
        QCOMPARE(t.wordAt(100).text, 1);
    }
};

QTEST_GUILESS_MAIN(tst_SpokenWords)
#include "tst_spokenwords.moc"

/*
 * Feeds texts to a SentenceSplitter and compares the pieces it hands out with the expected ones.
 * The tests all go through one helper that drains a fresh splitter into a list, so no state passes
 * from one data row to the next. One group of rows fixes where sentences end and how white space
 * is folded, another checks that text without sentence ends is still cut within the length limit,
 * and the last checks which cut is preferred.
 */
#include "SentenceSplitter.h"

#include <QTest>

// How texts are cut into the sentences that are synthesised one by one.
class tst_SentenceSplitter : public QObject
{
    Q_OBJECT

private:
    // Asks atEnd() before every next(), so a text with nothing to say must be at its end right
    // after construction. Otherwise the list would hold an empty string and the "empty" row would
    // fail.
    static QStringList all(const QString &text)
    {
        SentenceSplitter splitter(text);
        QStringList out;
        while (!splitter.atEnd())
            out << splitter.next();
        return out;
    }

private slots:
    void splits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");

        QTest::newRow("two sentences")
            << "Hello there. How are you?" << QStringList {"Hello there.", "How are you?"};
        QTest::newRow("every terminator")
            << "Stop! Why? Because." << QStringList {"Stop!", "Why?", "Because."};
        // The stop in 3.14 has a digit right after it, not white space, so it ends nothing; the
        // one after "today" does.
        QTest::newRow("decimal point")
            << "Pi is 3.14 today. Yes." << QStringList {"Pi is 3.14 today.", "Yes."};
        QTest::newRow("closing quote stays")
            << "He said \"Hi.\" Then he left." << QStringList {"He said \"Hi.\"", "Then he left."};
        QTest::newRow("closing bracket stays")
            << "(It works.) Good." << QStringList {"(It works.)", "Good."};
        QTest::newRow("ellipsis") << "Wait... Now go." << QStringList {"Wait...", "Now go."};
        QTest::newRow("unicode ellipsis") << QString::fromUtf8(
            "Wait\u2026 Now go.") << QStringList {QString::fromUtf8("Wait\u2026"), "Now go."};
        QTest::newRow("line break is a space")
            << "One line\nsame sentence." << QStringList {"One line same sentence."};
        QTest::newRow("blank line ends a paragraph")
            << "Title\n\nBody text." << QStringList {"Title", "Body text."};
        // A line holding just a space and a tab counts as blank, so the paragraph still ends
        // although the two line breaks aren't adjacent.
        QTest::newRow("blank line holding spaces")
            << "Title\n \t\nBody" << QStringList {"Title", "Body"};
        QTest::newRow("no final stop") << "  Hello there  " << QStringList {"Hello there"};
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("only white space") << " \n\t \n " << QStringList {};
        QTest::newRow("only a stop") << "." << QStringList {"."};
        QTest::newRow("chinese marks need no space")
            << QString::fromUtf8("你好。再见！")
            << QStringList {QString::fromUtf8("你好。"), QString::fromUtf8("再见！")};
        // The zero is appended as a QChar because a C string literal would end at it. The \x01
        // before the last stop turns into a space, which gives "D ." and not "D."; the detached
        // stop stays in its sentence.
        QTest::newRow("control characters are spaces")
            << QString("A") + QChar(0) + QString("B. C\tD\x01.") << QStringList {"A B.", "C D ."};
    }

    void splits()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sentences);
        QCOMPARE(all(text), sentences);
    }

    // Runs without a sentence end must still come in pieces espeak-ng starts on
    // at once, and the pieces must add up to the text.
    void cutsLongRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wordsIntact");

        QStringList words;
        for (int i = 0; i < 1000; ++i)
            words << QStringLiteral("word%1").arg(i);
        // Joined by single spaces, so putting one space back at each cut must restore the text
        // exactly.
        QTest::newRow("words without punctuation") << words.join(' ') << true;

        QStringList clauses;
        for (int i = 0; i < 200; ++i)
            clauses << QStringLiteral("then the number %1,").arg(i);
        QTest::newRow("clauses with commas") << clauses.join(' ') << true;

        QTest::newRow("one endless word") << QString(1000, QChar('a')) << false;
        // Each emoji takes two QChars, 1000 in all with no space between them, so a cut at an odd
        // index would tear a pair apart.
        QString emoji;
        for (int i = 0; i < 500; ++i)
            emoji += QString::fromUtf8("\U0001F600");
        QTest::newRow("surrogate pairs") << emoji << false;
    }

    void cutsLongRuns()
    {
        QFETCH(QString, text);
        QFETCH(bool, wordsIntact);

        const QStringList pieces = all(text);
        QVERIFY(pieces.size() > 1);
        for (const QString &piece : pieces) {
            QVERIFY2(piece.size() <= SentenceSplitter::MaximumLength, qPrintable(piece));
            // Must come before the next two checks: a failed QVERIFY leaves the function, so
            // back() and front() never run on an empty string.
            QVERIFY(!piece.isEmpty());
            QVERIFY(!piece.back().isHighSurrogate());
            QVERIFY(!piece.front().isLowSurrogate());
        }
        // A cut between words swallows the space there, so the join puts it back; a cut inside a
        // word swallows nothing.
        QCOMPARE(pieces.join(wordsIntact ? " " : ""), text);
    }

    void choosesWhereToCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");

        const QString words = QString("yy ").repeated(100);
        const QString late(150, QChar('x'));
        // The comma is at index 150, so the first piece is 151 characters long, comma included,
        // even though later spaces would allow a longer one.
        QTest::newRow("comma in the second half") << late + ", " + words << late + ",";
        // A comma this early would leave a stump: the last space wins.
        const QString early(50, QChar('x'));
        const QString text = early + ", " + words;
        // The search starts at index MaximumLength itself, since a space there leaves a piece of
        // exactly the permitted length before it. Spaces fall at 51, 54, 57 and so on; with a
        // limit of 200 the last would be 198, giving a piece of 198 characters.
        const qsizetype lastSpace = text.lastIndexOf(' ', SentenceSplitter::MaximumLength);
        QTest::newRow("comma in the first half") << text << text.left(lastSpace).trimmed();
    }

    void choosesWhereToCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        // value(0) yields an empty string if there are no pieces, so that case fails the
        // comparison and doesn't index out of range.
        QCOMPARE(all(text).value(0), first);
    }
};

QTEST_APPLESS_MAIN(tst_SentenceSplitter)
#include "tst_sentencesplitter.moc"

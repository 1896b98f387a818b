/*
 * Records short texts with espeak-ng and checks that the word times, the mouth shapes and the
 * length of the result agree with each other. Each test makes its own recordings from a text, a
 * voice number and a speed, then reads the timeline back through them. Refused input and blank
 * text are covered too, as both give an empty recording but just one of them is an error.
 */
#include "SpeechEngine.h"
#include "SpeechRecording.h"

#include <QtTest>

// A text recorded ahead of time carries its samples and a timeline that agrees
// with them: what exporters place the mouth and the highlight by.
class tst_SpeechRecording : public QObject
{
    Q_OBJECT

private slots:
    // A skip here skips the whole suite, so the tests below can count on a working engine.
    void initTestCase()
    {
        if (!SpeechEngine::instance().isAvailable())
            QSKIP("espeak-ng is not available here");
    }

    void wordsAndMouthFollowTheSamples()
    {
        const QString text
            = QStringLiteral("Rain falls on the hills. Rivers carry it back to the sea.");
        const SpeechRecording r = SpeechRecording::recordWithVoice(text, 1, 175);
        QVERIFY2(r.isValid(), qPrintable(r.error()));
        QVERIFY(r.sampleRate() > 0);
        QVERIFY(r.durationMs() > 1500);

        QStringList heard;
        // Starts below zero so that a first word at 0 ms passes; equal times are accepted, going
        // backwards is not.
        qint64 last = -1;
        for (const HeardWord &w : r.words()) {
            QVERIFY(w.ms >= last);
            QVERIFY(w.ms <= r.durationMs());
            last = w.ms;
            heard << text.mid(w.start, w.length);
        }
        // Word ranges leave punctuation out, so "hills." is heard as "hills".
        QCOMPARE(heard.join(' '),
            QStringLiteral("Rain falls on the hills Rivers carry it back to the sea"));
        // The second sentence's words name their own sentence.
        QCOMPARE(text.mid(r.words().back().sentenceStart, r.words().back().sentenceLength),
            QStringLiteral("Rivers carry it back to the sea."));

        // The mouth moves while words sound and is at rest after the last sound.
        int open = 0;
        // Samples the mouth about thirty times a second. More than 1500 ms gives at least 46
        // samples, of which 11 or more must show it moving.
        for (qint64 ms = 0; ms < r.durationMs(); ms += 33)
            open += r.shapeAt(ms).isRest() ? 0 : 1;
        QVERIFY(open > 10);
        QVERIFY(r.shapeAt(r.durationMs() + 100).isRest());
        // A word already counts as heard at its own start time. The start is compared, not the
        // word, because "the" occurs twice in this text.
        QCOMPARE(r.wordAt(r.words()[3].ms).start, r.words()[3].start);
    }

    void fasterSpeechIsShorter()
    {
        const QString text = QStringLiteral("The sun warms the water and it rises as vapour.");
        const SpeechRecording slow = SpeechRecording::recordWithVoice(text, 1, 120);
        const SpeechRecording fast = SpeechRecording::recordWithVoice(text, 1, 300);
        QVERIFY(slow.isValid() && fast.isValid());
        // Fast must last less than two thirds of slow, in whole numbers: against 3000 ms it has to
        // stay under 2000. The speeds alone would suggest two fifths, which leaves room for parts
        // that don't shrink in step.
        QVERIFY(fast.durationMs() * 3 < slow.durationMs() * 2);
        QCOMPARE(fast.words().size(), slow.words().size());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("voice");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no such voice") << QStringLiteral("Hello.") << 100000 << false;
        QTest::newRow("voice zero") << QStringLiteral("Hello.") << 0 << false;
        // Blank text is no failure: the recording is valid, with no error, no words and no length.
        QTest::newRow("nothing to say") << QStringLiteral("   \n ") << 1 << true;
    }

    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(int, voice);
        QFETCH(bool, valid);
        const SpeechRecording r = SpeechRecording::recordWithVoice(text, voice, 175);
        QCOMPARE(r.isValid(), valid);
        QCOMPARE(r.error().isEmpty(), valid);
        if (!valid)
            QVERIFY(r.error().contains(QString::number(voice)));
        // Holds for refused and blank rows alike, so a length of zero doesn't reveal a failure;
        // isValid() does.
        QCOMPARE(r.durationMs(), 0);
        QVERIFY(r.words().empty());
    }
};

QTEST_GUILESS_MAIN(tst_SpeechRecording)
#include "tst_speechrecording.moc"

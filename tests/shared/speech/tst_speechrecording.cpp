#include "SpeechEngine.h"
#include "SpeechRecorder.h"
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

    // A sentence at a time, however long the text: each sentence's samples
    // and times follow on from the one before, its words lie in it, and
    // together they make what the whole recording holds.
    void sentenceBySentence()
    {
        QString text;
        // Enough sentences for the worker and the recorder to meet often.
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("Drop %1 falls into the river. ").arg(QChar(u'a' + i % 26));
        const SpeechRecording whole = SpeechRecording::recordWithVoice(text, 1, 300);
        QVERIFY2(whole.isValid(), qPrintable(whole.error()));

        SpeechRecorder recorder = SpeechRecorder::withVoice(text, 1, 300);
        SpeechRecorder::Sentence s;
        QByteArray samples;
        std::vector<HeardWord> words;
        qint64 lastMs = 0;
        int sentences = 0;
        while (recorder.next(&s)) {
            ++sentences;
            QCOMPARE(s.startMs, samples.size() / 2 * 1000 / recorder.sampleRate());
            QVERIFY(!s.samples.isEmpty());
            for (const HeardWord &w : s.words) {
                QVERIFY(w.ms >= lastMs && w.ms >= s.startMs);
                QVERIFY(w.start >= w.sentenceStart
                    && w.start + w.length <= w.sentenceStart + w.sentenceLength);
                QCOMPARE(text.mid(w.sentenceStart, 5), QStringLiteral("Drop "));
                lastMs = w.ms;
            }
            for (const SpeechRecorder::Phoneme &p : s.phonemes)
                QVERIFY(p.ms >= s.startMs);
            samples += s.samples;
            words.insert(words.end(), s.words.begin(), s.words.end());
            QCOMPARE(recorder.madeMs(), samples.size() / 2 * 1000 / recorder.sampleRate());
        }
        QVERIFY(recorder.error().isEmpty());
        QCOMPARE(sentences, 300);
        // espeak-ng's sound differs by a few samples from one making to the next.
        QVERIFY2(std::abs(samples.size() - whole.samples().size()) < whole.samples().size() / 100,
            qPrintable(
                QStringLiteral("%1 against %2").arg(samples.size()).arg(whole.samples().size())));
        QCOMPARE(words.size(), whole.words().size());
        QCOMPARE(words.back().start, whole.words().back().start);
        QVERIFY(!recorder.next(&s));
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

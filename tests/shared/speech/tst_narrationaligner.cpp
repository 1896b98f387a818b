/*
 * Lets the synthesiser play the narrator: it speaks a text with known word times, and the aligner
 * has to find those times again from the samples and the text. The recording is resampled first
 * and goes in with a voice number and a speed for the page. Besides narrations that fit, the tests
 * cover ones that cannot be matched, a cancelled run, and the timeline's way to disk and back,
 * including files that must be refused. Without the speech engine the whole class is skipped.
 */
#include "NarrationAligner.h"
#include "SoundFeatures.h"
#include "SpeechEngine.h"
#include "SpeechRecording.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// A page's recorded narration gets a timeline of its words and a mouth that
// follows the voice; what cannot be followed gets the mouth alone, with a word.
class tst_NarrationAligner : public QObject
{
    Q_OBJECT

    static constexpr const char *Page = "Rain falls on the hills. Rivers carry it back to the "
                                        "sea, where the sun warms it again.";

    static int voiceFor(const QString &tag)
    {
        const VoiceCatalog &voices = SpeechEngine::instance().voices();
        // Voices are numbered from 1, which leaves 0 free to mean that none was found. Only a
        // voice's first language is compared, and each voice must have one, since front() on an
        // empty list is undefined.
        for (int n = 1; n <= voices.count(); ++n)
            if (voices.voice(n).languages.front().tag == tag)
                return n;
        return 0;
    }

    // Another voice, pitch and speed than the page's, with its word times.
    static SpeechRecording narration(const QString &text, const QByteArray &voice, int rate)
    {
        return SpeechRecording::record(text, voice, rate);
    }

    static std::vector<qint16> at16k(const SpeechRecording &r)
    {
        return SoundFeatures::resampled(r.samples(), r.sampleRate());
    }

private slots:
    void initTestCase()
    {
        if (!SpeechEngine::instance().isAvailable())
            QSKIP("espeak-ng is not available here");
    }

    void followsTheVoice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("narrator");
        QTest::addColumn<QString>("method");
        QTest::newRow("English, recognised") << "en-us" << QByteArray("gmw/en-US+f3") << "speech";
        QTest::newRow("French, by the synthesis")
            << "fr-fr" << QByteArray("roa/fr+m3") << "synthesis";
    }
    void followsTheVoice()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, narrator);
        QFETCH(QString, method);
        const int voice = voiceFor(language);
        if (voice == 0)
            QSKIP("espeak-ng lacks the voice");
        const QString text = QString::fromLatin1(Page);
        // The narrator speaks at 140 words a minute, while the aligner is given 175. For the
        // page's 18 words that is nominally 7.7 s against 6.2 s, so word times from an unadjusted
        // synthesis would drift far past the 200 ms allowed below.
        const SpeechRecording truth = narration(text, narrator, 140);
        QVERIFY(truth.isValid());
        const NarrationAligner::Result r = NarrationAligner::align(text, at16k(truth), voice, 175);
        QVERIFY2(r.notice.isEmpty(), qPrintable(r.notice));
        QCOMPARE(r.timeline.method(), method);
        QVERIFY(r.timeline.isFor(text));
        const auto &words = r.timeline.words();
        // Sizes are compared first because the loop indexes both lists with the same k; a failed
        // comparison ends the test here.
        QCOMPARE(words.size(), truth.words().size());
        for (size_t k = 0; k < words.size(); ++k) {
            QCOMPARE(words[k].start, truth.words()[k].start);
            // Each word within a fifth of a second of when it is said.
            QVERIFY2(std::abs(words[k].ms - truth.words()[k].ms) < 200,
                qPrintable(QStringLiteral("%1: %2 ms against %3 ms")
                               .arg(text.mid(words[k].start, words[k].length))
                               .arg(words[k].ms)
                               .arg(truth.words()[k].ms)));
        }
        // The mouth moves with the words and is shut after the last.
        QVERIFY(!r.timeline.shapeAt(words[2].ms + 60).isRest());
        QVERIFY(r.timeline.shapeAt(r.timeline.durationMs() + 200).isRest());
        QCOMPARE(r.timeline.wordAt(words[4].ms + 1).start, words[4].start);
    }

    void leavesTheWordsUnmarked_data()
    {
        // Kind 0 leaves the samples empty, 1 is silence, 2 is a voice reading something else, and
        // 3 is a page of white space only.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing") << 0 << "The narration holds no speech.";
        QTest::newRow("silence") << 1 << "The narration holds no speech.";
        QTest::newRow("another text")
            << 2 << "The narration does not follow the page's text, so its words are not marked.";
        QTest::newRow("no words on the page") << 3 << "The page has no words to mark.";
    }
    void leavesTheWordsUnmarked()
    {
        QFETCH(int, kind);
        QFETCH(QString, notice);
        const int voice = voiceFor(QStringLiteral("en-us"));
        QString text = QString::fromLatin1(Page);
        std::vector<qint16> samples;
        if (kind == 1)
            samples.assign(3 * SoundFeatures::SampleRate, 0);
        if (kind == 2)
            samples = at16k(narration(QStringLiteral("Seven purple elephants danced slowly through "
                                                     "the quiet library at midnight, humming."),
                "gmw/en-US+f3", 140));
        if (kind == 3) {
            // Recorded before the text is replaced, since the voice has to read the real page and
            // white space would give it nothing to say.
            samples = at16k(narration(text, "gmw/en-US+f3", 140));
            text = QStringLiteral(" \n ");
        }
        const NarrationAligner::Result r = NarrationAligner::align(text, samples, voice, 175);
        QCOMPARE(r.notice, notice);
        QVERIFY(!r.timeline.hasWords());
        // A negative start is how the timeline says that there is no word at this time.
        QVERIFY(r.timeline.wordAt(500).start < 0);
        if (kind >= 2) {
            // Loudness alone still moves the mouth while the voice is heard.
            int open = 0;
            // The shape is sampled every 40 ms, so more than 20 open ones stand for at least 21 *
            // 40 = 840 ms of open mouth.
            for (qint64 ms = 0; ms < r.timeline.durationMs(); ms += 40)
                open += r.timeline.shapeAt(ms).isRest() ? 0 : 1;
            QVERIFY(open > 20);
        } else {
            QVERIFY(r.timeline.shapeAt(500).isRest());
        }
    }

    void cancelStopsWithoutWords()
    {
        const QString text = QString::fromLatin1(Page);
        const std::atomic<bool> cancel {true};
        const NarrationAligner::Result r
            = NarrationAligner::align(text, at16k(narration(text, "gmw/en-US+f3", 140)),
                voiceFor(QStringLiteral("en-us")), 175, &cancel);
        QVERIFY(r.cancelled);
        QVERIFY(!r.timeline.hasWords());
    }

    void timelineFileRoundTrip()
    {
        const QString text = QString::fromLatin1(Page);
        const NarrationAligner::Result r = NarrationAligner::align(text,
            at16k(narration(text, "gmw/en-US+f3", 140)), voiceFor(QStringLiteral("en-us")), 175);
        QTemporaryDir dir;
        const QString path = dir.filePath("cells.html.narration.words");
        QString error;
        QVERIFY2(r.timeline.save(path, &error), qPrintable(error));
        NarrationTimeline back;
        QVERIFY2(back.load(path, &error), qPrintable(error));
        QVERIFY(back.isFor(text));
        // One added word is enough to make the timeline foreign to the page.
        QVERIFY(!back.isFor(text + QStringLiteral(" More.")));
        QCOMPARE(back.method(), r.timeline.method());
        QCOMPARE(back.durationMs(), r.timeline.durationMs());
        QCOMPARE(back.words().size(), r.timeline.words().size());
        QCOMPARE(back.marks().size(), r.timeline.marks().size());
        // Compares what both timelines answer at 0, 97, 194 ms and so on, not just their sizes.
        // The shapes must be equal, so saving may not lose any precision that their comparison can
        // see.
        for (qint64 ms = 0; ms < back.durationMs(); ms += 97) {
            QCOMPARE(back.wordAt(ms).start, r.timeline.wordAt(ms).start);
            QVERIFY(back.shapeAt(ms) == r.timeline.shapeAt(ms));
        }
    }

    void damagedTimelineFile_data()
    {
        // The first two rows lack the opening line; the other three carry it, so that a single
        // entry is what is wrong. Common number parsers accept nan, so it has to be refused by its
        // value.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not ours") << QByteArray("RIFF....WAVEfmt ");
        QTest::newRow("bad number") << QByteArray("orvanta-narration 1\nw 10 x 0 4 0 20\n");
        QTest::newRow("negative") << QByteArray("orvanta-narration 1\nw -5 10 0 4 0 20\n");
        QTest::newRow("bad shape") << QByteArray("orvanta-narration 1\nm 10 nan 1 0 0\n");
    }
    void damagedTimelineFile()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile file(dir.filePath("p.narration.words"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closed first, so that the bytes have left the buffer when load() opens the file by name.
        file.close();
        NarrationTimeline t;
        QString error;
        QVERIFY(!t.load(file.fileName(), &error));
        QVERIFY(!error.isEmpty());
        // A refused file must leave no words behind in the timeline.
        QVERIFY(!t.hasWords());
    }
};

QTEST_GUILESS_MAIN(tst_NarrationAligner)
#include "tst_narrationaligner.moc"

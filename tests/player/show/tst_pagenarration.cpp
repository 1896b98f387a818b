/*
 * Checks what PageSpeech gives out for a page that has a recorded narration beside it. page()
 * writes a new project and returns one of its pages, a test then puts a sound file beside that
 * page, and only after that builds the PageSpeech, because the narration must be on disk when it
 * is looked for. drain() pulls the speech to its end and joins the pieces, so that the samples,
 * phonemes and word marks can be compared with the timeline or recording the narration was made
 * from. The later tests cover narrations that cannot be played and pages that take none.
 */
#include "AppFolder.h"
#include "DataFolder.h"
#include "NarrationFixture.h"
#include "PageSpeech.h"
#include "ProjectFixture.h"
#include "ShowScript.h"
#include "SpeechEngine.h"
#include "SpeechRecording.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// A page with a recorded narration beside it, as the exporters read it: the
// narration's sound, its words from the timeline kept beside it or found
// now, and the agent's own voice when the narration cannot be played.
class tst_PageNarration : public QObject
{
    Q_OBJECT

    static constexpr const char *Text = "Rain falls on the hills.";

    QTemporaryDir m_dir;
    // Gives each project a folder of its own, named 1, 2 and so on. Every project file is called
    // Show.Ovd, so without the number a narration left by one test would lie beside the next
    // test's page.
    int m_projects = 0;

    // What a whole PageSpeech gave out, with its pieces joined in the order they came.
    struct Heard
    {
        int pieces = 0;
        QByteArray samples;
        // Where each piece after the first begins, counted in samples and not in bytes, so there
        // is one entry fewer than there are pieces.
        std::vector<qint64> seams;
        std::vector<SpeechRecorder::Phoneme> phonemes;
        std::vector<HeardWord> words;
    };

    // Takes pieces until next() returns false. The speech is used up afterwards, so a test drains
    // it once and makes its checks on the result.
    static Heard drain(PageSpeech &speech)
    {
        Heard h;
        SpeechRecorder::Sentence piece;
        while (speech.next(&piece)) {
            // Noted before the new samples are added, while the size still tells where the earlier
            // pieces end. Two bytes make one 16-bit sample.
            if (h.pieces++ > 0)
                h.seams.push_back(h.samples.size() / 2);
            h.samples += piece.samples;
            h.phonemes.insert(h.phonemes.end(), piece.phonemes.begin(), piece.phonemes.end());
            // Times are joined without adding an offset: a piece's words and phonemes must already
            // count from the start of the narration, as the comparison with the whole timeline in
            // keptTimeline() requires.
            h.words.insert(h.words.end(), piece.words.begin(), piece.words.end());
        }
        return h;
    }

    // Loudness between two times, as the root of the mean square. The span must lie within the
    // samples and hold at least one of them, since neither is checked here. At a rate of 48000,
    // 100 to 500 ms means samples 4800 up to 24000.
    static double rms(const QByteArray &samples, int rate, qint64 fromMs, qint64 toMs)
    {
        const auto *s = reinterpret_cast<const qint16 *>(samples.constData());
        double sum = 0;
        const qint64 first = fromMs * rate / 1000, last = toMs * rate / 1000;
        for (qint64 i = first; i < last; ++i)
            sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(last - first));
    }

    // The project's first listed page, in a show with an agent unless told.
    ShowPage page(ShowScript &script, bool agent = true)
    {
        ProjectFixture f;
        f.welcomePage = QStringLiteral("hello.htm");
        f.pages = ProjectFixture::threePages();
        f.agentFile = agent ? QStringLiteral("Orvi.Agent") : QString();
        f.speed = 200;
        const QString folder = m_dir.filePath(QString::number(++m_projects));
        QDir().mkpath(folder);
        const QString path = f.write(folder, QStringLiteral("Show.Ovd"));
        writeFixtureFile(DataFolder::forProject(path) + f.welcomePage, "<p>Hello.</p>");
        // This helper returns a value, so QVERIFY, which leaves with a bare return, cannot be used
        // in it. A project that cannot be read ends the run.
        if (!script.read(path))
            qFatal("%s", qPrintable(script.errorString()));
        // Entry 0 is the welcome page, so the first listed page is entry 1.
        return script.pages().at(1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
        // A skip in initTestCase() skips all the tests of the class, so none of them needs to ask
        // again for a voice.
        if (!SpeechEngine::instance().isAvailable())
            QSKIP("espeak-ng is not available here");
    }

    // The kept timeline is followed as it is, and the sound comes in pieces
    // cut in its pauses, none of it lost.
    void keptTimeline()
    {
        ShowScript script;
        const ShowPage shown = page(script);
        const QString text = QString::fromLatin1(Text);
        // Each pair is a word's start and length in the text: {5, 5} is "falls". The sound is 600
        // ms loud and 400 ms silent in turn, for 10 seconds, and the narration below is built from
        // the same numbers so that both agree.
        const NarrationTimeline kept = NarrationFixture::burstTimeline(
            text, {{0, 4}, {5, 5}, {11, 2}, {14, 3}, {18, 5}}, 600, 400, 10000);
        const QString narration = NarrationFixture::write(
            shown.path, NarrationFixture::bursts(660, 48000, 600, 400, 10000), 48000, &kept);
        // The ten seconds of sound and one second more.
        QCOMPARE(PageSpeech::expectedMs(text, script, shown), 11000);

        PageSpeech speech(text, script, shown);
        QCOMPARE(speech.narration(), narration);
        QVERIFY(speech.isRead());
        QCOMPARE(speech.expectedMs(), 11000);
        const int rate = speech.sampleRate();
        const Heard h = drain(speech);
        QVERIFY(speech.isDone());
        QCOMPARE(speech.stayMs(), 11000);
        // One millisecond of samples is allowed either way, since the speech may use another rate
        // than the file's 48000.
        QVERIFY(std::abs(h.samples.size() / 2 - 10 * rate) <= rate / 1000);
        QVERIFY2(h.pieces >= 2, qPrintable(QString::number(h.pieces)));
        // A seam's time within its one-second round must be 600 ms or later, which is the silent
        // part. At a rate of 48000 a seam at sample 79200 is at 1650 ms, so 650 in its round, and
        // passes.
        for (qint64 seam : h.seams)
            QVERIFY2(seam * 1000 / rate % 1000 >= 600, qPrintable(QString::number(seam)));
        QVERIFY(rms(h.samples, rate, 100, 500) > 4000);
        QVERIFY(rms(h.samples, rate, 650, 950) < 100);

        QCOMPARE(h.words.size(), kept.words().size());
        for (size_t i = 0; i < h.words.size(); ++i) {
            QCOMPARE(h.words[i].start, kept.words()[i].start);
            QCOMPARE(h.words[i].ms, kept.words()[i].ms);
        }
        QCOMPARE(h.phonemes.size(), kept.marks().size());
        // The marks begin with sound at 0 and rest at 600, so the third is the second burst, at
        // 1000 ms.
        QCOMPARE(h.phonemes[2].ms, 1000);
        QVERIFY(!h.phonemes[2].shape.isRest());
    }

    // Without a timeline that fits the page, the words are found first.
    void wordsFound_data()
    {
        QTest::addColumn<bool>("staleTimeline");
        QTest::newRow("no timeline") << false;
        QTest::newRow("timeline of another text") << true;
    }
    void wordsFound()
    {
        QFETCH(bool, staleTimeline);
        ShowScript script;
        const ShowPage shown = page(script);
        const QString text = QString::fromLatin1(Text);
        // Synthesised speech serves as the narration because its word times are known exactly and
        // can be held against the ones that are found.
        const SpeechRecording truth = SpeechRecording::record(text, "gmw/en-US+f3", 140);
        QVERIFY(truth.isValid());
        const auto *s = reinterpret_cast<const qint16 *>(truth.samples().constData());
        const NarrationTimeline other
            = NarrationFixture::burstTimeline(QStringLiteral("Snow"), {{0, 4}}, 600, 400, 1000);
        NarrationFixture::write(shown.path, std::vector<qint16>(s, s + truth.samples().size() / 2),
            truth.sampleRate(), staleTimeline ? &other : nullptr);

        PageSpeech speech(text, script, shown);
        QVERIFY(!speech.narration().isEmpty());
        const Heard h = drain(speech);
        // Each word the synthesis told of is marked near when it is said.
        QVERIFY(h.words.size() >= truth.words().size());
        // Words are matched by their place in the text and not by their index, because more words
        // may be found than the synthesis told of.
        for (const HeardWord &said : truth.words()) {
            const auto found = std::find_if(h.words.begin(), h.words.end(),
                [&](const HeardWord &w) { return w.start == said.start; });
            QVERIFY2(found != h.words.end(), qPrintable(QString::number(said.start)));
            QVERIFY2(std::abs(found->ms - said.ms) < 250,
                qPrintable(QStringLiteral("%1 ms against %2 ms").arg(found->ms).arg(said.ms)));
        }
        QVERIFY(!h.phonemes.empty());
    }

    // A narration that cannot be played leaves the agent's own voice, with a word.
    void brokenNarration_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not sound") << "mp3" << QByteArray("These are words, not sound.\n");
        QTest::newRow("no sound") << "wav" << NarrationFixture::wav({}, 48000);
    }
    void brokenNarration()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, content);
        ShowScript script;
        const ShowPage shown = page(script);
        writeFixtureFile(NarrationFiles::pathFor(shown.path, extension), content);
        // Has to stand before the PageSpeech is built, which is when the warning comes. QTest also
        // fails the test if the expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^orvaplay: The narration \".*\\.narration\\.%1\" "
                                              "cannot be played, so the page is read in the "
                                              "agent's own voice: .+")
                                   .arg(extension)));
        PageSpeech speech(QString::fromLatin1(Text), script, shown);
        QVERIFY(speech.narration().isEmpty());
        QVERIFY(speech.isRead());
        QCOMPARE(drain(speech).words.size(), size_t(5));
    }

    // As in the player: the welcome page has none, and nobody speaks without an agent.
    void notNarrated_data()
    {
        QTest::addColumn<bool>("agent");
        QTest::addColumn<bool>("welcome");
        QTest::newRow("welcome page") << true << true;
        QTest::newRow("no agent") << false << false;
    }
    void notNarrated()
    {
        QFETCH(bool, agent);
        QFETCH(bool, welcome);
        ShowScript script;
        const ShowPage listed = page(script, agent);
        const ShowPage shown = welcome ? script.pages().at(0) : listed;
        // The narration really lies beside the page, so an empty narration() below comes from the
        // rule and not from a missing file.
        NarrationFixture::write(
            shown.path, NarrationFixture::bursts(660, 48000, 600, 400, 2000), 48000);
        PageSpeech speech(QString::fromLatin1(Text), script, shown);
        QVERIFY(speech.narration().isEmpty());
        // The welcome page is still read by the agent's own voice; without an agent nothing is
        // read.
        QCOMPARE(speech.isRead(), agent);
    }
};

ORVANTA_TEST_MAIN(tst_PageNarration)
#include "tst_pagenarration.moc"

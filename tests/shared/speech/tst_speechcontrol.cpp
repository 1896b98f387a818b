#include "NarrationTimeline.h"
#include "SpeechControl.h"
#include "TestMain.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <memory>
#include <set>

namespace {

const QString Short = QStringLiteral("Hello there, my friend.");
const QString Longer
    = QStringLiteral("The little robot walked across the garden, counting flowers.");
QString manySentences()
{
    QStringList s;
    for (int i = 1; i <= 12; ++i)
        s << QStringLiteral("This is sentence number %1 of a long page.").arg(i);
    return s.join(' ');
}

// Long enough for any test here: a whole utterance at the slowest speed, plus
// the null sink's first wake-up, which can take two seconds.
constexpr int Patience = 30000;

double secondsOf(const SpeechControl &c)
{
    return double(c.audioBytesWritten()) / (2.0 * c.sampleRate());
}

// espeak-ng carries a little state from one sentence to the next, so the same
// text may come out a few samples longer or shorter. A lost or repeated piece
// is at least a synthesis buffer long (100 ms); half of that tells them apart.
bool sameLength(const SpeechControl &a, const SpeechControl &b)
{
    const double difference = qAbs(secondsOf(a) - secondsOf(b));
    if (difference > 0.05)
        qWarning("%.3f s against %.3f s", secondsOf(a), secondsOf(b));
    return difference <= 0.05;
}

bool waitUntilSilent(SpeechControl &c)
{
    return QTest::qWaitFor([&] { return !c.isSpeaking(); }, Patience);
}

// Lets time pass without a fixed sleep: a second control speaks, and its audio
// is the clock.
bool letAudioPass(SpeechControl &clock, double seconds)
{
    clock.reset();
    clock.speak(Longer);
    return QTest::qWaitFor([&] { return secondsOf(clock) >= seconds; }, Patience);
}

// Shapes the mouth took, gathered while a condition is polled.
struct ShapeLog
{
    std::set<std::array<int, 4>> seen;
    bool record(const MouthShape &s)
    {
        seen.insert(
            {int(s.open * 100), int(s.width * 100), int(s.teeth * 100), int(s.tongue * 100)});
        return true;
    }
    int distinct() const { return int(seen.size()); }
};

} // namespace

// The speech control as the agent window uses it, on the real engine and the
// test session's null sound sink.
class tst_SpeechControl : public QObject
{
    Q_OBJECT

    // A second voice whose audio measures time for the others.
    std::unique_ptr<SpeechControl> m_clock;

private slots:
    void initTestCase()
    {
        m_clock = std::make_unique<SpeechControl>();
        QVERIFY2(m_clock->errorString().isEmpty(), qPrintable(m_clock->errorString()));
    }

    void cleanup() { m_clock->reset(); }

    void cleanupTestCase() { m_clock.reset(); }

    void voicesAreEspeakNgVoices()
    {
        QProcess espeak;
        espeak.start("espeak-ng", {"--voices"});
        QVERIFY(espeak.waitForFinished(10000));
        QStringList names;
        const QStringList lines = QString::fromUtf8(espeak.readAllStandardOutput()).split('\n');
        // Columns: Pty Language Age/Gender VoiceName File Other languages
        for (const QString &line : lines.mid(1)) {
            const QStringList columns = line.simplified().split(' ');
            if (columns.size() >= 5)
                names << QString(columns[3]).replace('_', ' ');
        }
        QVERIFY(!names.isEmpty());

        SpeechControl control;
        QCOMPARE(control.voiceCount(), names.size());
        for (int n = 1; n <= control.voiceCount(); ++n)
            QCOMPARE(control.voiceName(n), names[n - 1]);
    }

    void defaultVoiceIsEnglish()
    {
        SpeechControl control;
        QVERIFY(control.voice() >= 1 && control.voice() <= control.voiceCount());
        QVERIFY2(control.voiceName(control.voice()).startsWith("English"),
            qPrintable(control.voiceName(control.voice())));
        QCOMPARE(control.speed(), 175);
    }

    void setVoice_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("accepted");
        const int count = SpeechControl().voiceCount();
        QTest::newRow("first") << 1 << true;
        QTest::newRow("last") << count << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("one past the last") << count + 1 << false;
        QTest::newRow("largest int") << INT_MAX << false;
        QTest::newRow("smallest int") << INT_MIN << false;
    }

    void setVoice()
    {
        QFETCH(int, number);
        QFETCH(bool, accepted);

        SpeechControl control;
        const int before = control.voice();
        QString error;
        QCOMPARE(control.setVoice(number, &error), accepted);
        QCOMPARE(control.voice(), accepted ? number : before);
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            QVERIFY2(error.contains(QString::number(number)), qPrintable(error));
        // Without a place for the message it must still refuse, not crash.
        QCOMPARE(control.setVoice(number), accepted);
    }

    void speedIsClamped_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("read");
        QTest::newRow("slowest") << 80 << 80;
        QTest::newRow("normal") << 175 << 175;
        QTest::newRow("fastest") << 450 << 450;
        QTest::newRow("just too slow") << 79 << 80;
        QTest::newRow("just too fast") << 451 << 450;
        QTest::newRow("zero, as step 1 allows") << 0 << 80;
        QTest::newRow("negative") << -40 << 80;
        QTest::newRow("largest int") << INT_MAX << 450;
        QTest::newRow("smallest int") << INT_MIN << 80;
    }

    void speedIsClamped()
    {
        QFETCH(int, set);
        QFETCH(int, read);
        SpeechControl control;
        control.setSpeed(set);
        QCOMPARE(control.speed(), read);
    }

    // Two controls speak the same text at once, one slow and one fast: both must
    // last about as long as their speed says, and the slow one longer.
    void audioLengthFollowsSpeed_data()
    {
        QTest::addColumn<int>("slow");
        QTest::addColumn<int>("fast");
        QTest::newRow("normal against fastest") << 175 << 450;
        QTest::newRow("slowest against normal") << 80 << 175;
    }

    void audioLengthFollowsSpeed()
    {
        QFETCH(int, slow);
        QFETCH(int, fast);

        SpeechControl slowControl;
        SpeechControl fastControl;
        slowControl.setSpeed(slow);
        fastControl.setSpeed(fast);
        slowControl.speak(Short);
        fastControl.speak(Short);
        QVERIFY(slowControl.isSpeaking() && fastControl.isSpeaking());
        QVERIFY(waitUntilSilent(slowControl));
        QVERIFY(waitUntilSilent(fastControl));

        const int words = 4;
        for (SpeechControl *c : {&slowControl, &fastControl}) {
            const double nominal = words * 60.0 / c->speed();
            const double seconds = secondsOf(*c);
            QVERIFY2(seconds > nominal * 0.5 && seconds < nominal * 2.0 + 0.5,
                qPrintable(QString("%1 s at %2 wpm").arg(seconds).arg(c->speed())));
        }
        QVERIFY(secondsOf(slowControl) > secondsOf(fastControl) * 1.5);
    }

    // Paused half-way, a control must hold still while time passes, then go on
    // from the same place: in the end it has played exactly what an unpaused
    // control plays for the same text, nothing lost and nothing twice.
    void pauseHaltsAndResumeContinues()
    {
        SpeechControl paused;
        SpeechControl reference;
        paused.speak(Longer);
        reference.speak(Longer);
        QTRY_VERIFY_WITH_TIMEOUT(secondsOf(paused) > 1.0, Patience);

        paused.pause();
        QVERIFY(paused.isPaused());
        QVERIFY(paused.isSpeaking());
        QVERIFY(paused.mouthShape().isRest());
        const qint64 heldAt = paused.audioBytesWritten();

        QVERIFY(letAudioPass(*m_clock, 1.0));
        QCOMPARE(paused.audioBytesWritten(), heldAt);
        QVERIFY(paused.mouthShape().isRest());

        paused.resume();
        QVERIFY(!paused.isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(paused.audioBytesWritten() > heldAt, Patience);
        QVERIFY(waitUntilSilent(paused));
        QVERIFY(waitUntilSilent(reference));
        QVERIFY(sameLength(paused, reference));
    }

    // Pausing while silent is allowed: what is spoken next waits for resume.
    void pauseWhileSilent()
    {
        SpeechControl control;
        control.pause();
        QVERIFY(control.isPaused());
        QVERIFY(!control.isSpeaking());
        control.resume();
        control.resume(); // resuming what is not paused does nothing
        QVERIFY(!control.isPaused());

        control.pause();
        control.speak(Short);
        QVERIFY(control.isSpeaking());
        QVERIFY(letAudioPass(*m_clock, 0.8));
        QCOMPARE(control.audioBytesWritten(), 0);

        control.resume();
        QTRY_VERIFY_WITH_TIMEOUT(control.audioBytesWritten() > 0, Patience);
        QVERIFY(waitUntilSilent(control));
    }

    // After a reset nothing of the old speech may come back, whether it was
    // still being synthesised, playing or paused; the next text plays exactly
    // as it would have alone.
    void resetDropsEverything_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("right after speak") << "synthesising";
        QTest::newRow("while playing") << "playing";
        QTest::newRow("while paused") << "paused";
    }

    void resetDropsEverything()
    {
        QFETCH(QString, when);

        SpeechControl control;
        control.speak(manySentences());
        if (when != "synthesising")
            QTRY_VERIFY_WITH_TIMEOUT(secondsOf(control) > 0.5, Patience);
        if (when == "paused")
            control.pause();

        control.reset();
        QVERIFY(!control.isSpeaking());
        QVERIFY(!control.isPaused());
        QVERIFY(control.mouthShape().isRest());
        QCOMPARE(control.audioBytesWritten(), 0);

        QVERIFY(letAudioPass(*m_clock, 1.0));
        QCOMPARE(control.audioBytesWritten(), 0);
        QVERIFY(!control.isSpeaking());

        SpeechControl alone;
        control.speak(Short);
        alone.speak(Short);
        QVERIFY(waitUntilSilent(control));
        QVERIFY(waitUntilSilent(alone));
        QVERIFY(sameLength(control, alone));
    }

    // Every reset opens the sound stream anew; a control reset many times, as
    // the player does twice before each page, must still play at full pace.
    void manyResetsKeepThePace()
    {
        SpeechControl control;
        for (int i = 0; i < 30; ++i) {
            control.speak(Short);
            QTRY_VERIFY_WITH_TIMEOUT(control.audioBytesWritten() > 0, Patience);
            control.reset();
            control.reset();
        }
        SpeechControl fresh;
        control.speak(Short);
        fresh.speak(Short);
        QVERIFY(waitUntilSilent(control));
        QVERIFY(waitUntilSilent(fresh));
        QVERIFY(sameLength(control, fresh));
    }

    // The words heard, in the order heard, are the words of the texts spoken,
    // each within its own sentence and text; silence hears none.
    void heardWordsAreTheWordsSpoken()
    {
        const QStringList texts {
            QString::fromUtf8("The café is open. Rain & snow fall, then it's over."),
            QStringLiteral("Next text.")};
        SpeechControl control;
        control.setSpeed(250);
        QStringList words;
        QStringList sentences;
        QList<int> from;
        connect(&control, &SpeechControl::heardWordChanged, this, [&] {
            const HeardWord w = control.heardWord();
            if (!w.isValid())
                return;
            words << texts.value(w.text).mid(w.start, w.length);
            sentences << texts.value(w.text).mid(w.sentenceStart, w.sentenceLength);
            from << w.text;
        });
        control.speak(texts[0]);
        control.speak(texts[1]);
        QVERIFY(waitUntilSilent(control));

        QCOMPARE(words,
            QStringList({"The", QString::fromUtf8("café"), "is", "open", "Rain", "&", "snow",
                "fall", "then", "it's", "over", "Next", "text"}));
        QCOMPARE(sentences.value(1), QString::fromUtf8("The café is open."));
        QCOMPARE(sentences.value(4), QStringLiteral("Rain & snow fall, then it's over."));
        QCOMPARE(sentences.value(12), texts[1]);
        QCOMPARE(from, QList<int>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
        QVERIFY(!control.heardWord().isValid());
    }

    // A pause holds the word heard and resuming goes on from it; a reset
    // leaves none.
    void heardWordFollowsPauseAndReset()
    {
        SpeechControl control;
        control.speak(Longer);
        QTRY_VERIFY_WITH_TIMEOUT(control.heardWord().start >= 4, Patience);
        control.pause();
        const HeardWord held = control.heardWord();
        QVERIFY(letAudioPass(*m_clock, 0.8));
        QVERIFY(control.heardWord().samePlace(held));

        control.resume();
        QTRY_VERIFY_WITH_TIMEOUT(control.heardWord().start > held.start, Patience);
        QVERIFY(control.heardMs() >= held.ms);
        control.reset();
        QVERIFY(!control.heardWord().isValid());
        QVERIFY(letAudioPass(*m_clock, 0.5));
        QVERIFY(!control.heardWord().isValid());
    }

    // A teacher's recorded narration takes the synthetic voice's place: its
    // samples are heard, the words and the mouth follow its timeline, and
    // pause holds it at the sample.
    void recordingIsHeardWithItsTimeline()
    {
        SpeechControl control;
        const int rate = control.sampleRate();
        QByteArray samples(rate * 2 * 2, '\0'); // two seconds
        auto *s = reinterpret_cast<qint16 *>(samples.data());
        for (int i = 0; i < rate * 2; ++i)
            s[i] = qint16(8000 * std::sin(2 * M_PI * 220 * i / rate));
        NarrationTimeline timeline;
        for (int k = 0; k < 3; ++k)
            timeline.addWord({k * 600, k * 600 + 400, k * 5, 4, 0, 14});
        MouthShape open;
        open.open = 0.8f;
        timeline.addMark(100, open);
        timeline.addMark(1900, MouthShape::rest());

        control.speakRecording(samples, timeline);
        QVERIFY(control.isSpeaking());
        QTRY_VERIFY_WITH_TIMEOUT(control.heardWord().start == 5, Patience);
        QCOMPARE(control.heardWord().text, 0);
        QVERIFY(control.mouthShape().open > 0.5f);
        control.pause();
        const qint64 held = control.audioBytesWritten();
        const HeardWord word = control.heardWord();
        QVERIFY(letAudioPass(*m_clock, 0.6));
        QVERIFY(control.heardWord().samePlace(word));
        QVERIFY(
            control.audioBytesWritten() <= held + rate); // at most what the output had asked for
        control.resume();
        QTRY_VERIFY_WITH_TIMEOUT(control.heardWord().start == 10, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(!control.isSpeaking(), Patience);
        QCOMPARE(control.audioBytesWritten(), qint64(samples.size()));
        QVERIFY(!control.heardWord().isValid());
        QVERIFY(control.mouthShape().isRest());
    }

    // Texts spoken one after another are queued, not cut off.
    void speakQueuesAfterWhatIsSpoken()
    {
        SpeechControl both;
        SpeechControl first;
        SpeechControl second;
        both.speak(Short);
        both.speak(Longer);
        first.speak(Short);
        second.speak(Longer);
        for (SpeechControl *c : {&both, &first, &second})
            QVERIFY(waitUntilSilent(*c));
        const double apart = secondsOf(first) + secondsOf(second);
        // Each utterance varies by some milliseconds between runs, so two of them by
        // twice that; a cut-off would lose most of the first text instead.
        QVERIFY(secondsOf(first) > 0.5);
        QVERIFY2(qAbs(secondsOf(both) - apart) <= 0.1,
            qPrintable(QString("%1 s against %2 s").arg(secondsOf(both)).arg(apart)));
    }

    void mouthMovesWhileSpeakingAndRestsWhenIdle()
    {
        SpeechControl control;
        control.resize(120, 60);
        QVERIFY(control.mouthShape().isRest());

        ShapeLog log;
        control.speak(Longer);
        QTRY_VERIFY_WITH_TIMEOUT(log.record(control.mouthShape()) && log.distinct() >= 6, Patience);
        QVERIFY(control.isSpeaking());

        QVERIFY(waitUntilSilent(control));
        QVERIFY(control.mouthShape().isRest());
    }

    // The control paints the mouth and nothing else: the face behind it shows
    // in the rest of its rectangle.
    void paintsOnlyTheMouthOverTheFace()
    {
        QWidget face;
        face.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(255, 160, 0));
        face.setPalette(palette);
        face.resize(200, 120);
        auto *control = new SpeechControl(&face);
        control->setGeometry(40, 40, 120, 60);
        control->setMouthSettings({31 << 10, 6, 0, 0, 0, 0, 0, 0}); // blue lips

        const QImage image = face.grab().toImage();
        const QRect r = control->geometry();
        for (QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            QCOMPARE(image.pixelColor(corner), QColor(255, 160, 0));
        int lips = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                lips += image.pixelColor(x, y) == QColor(0, 0, 255);
        QVERIFY(lips > 50);
        QCOMPARE(control->mouthSettings()[0], qint16(31 << 10));
    }

    // With no sound device everything still works; the mouth follows a clock.
    void worksWithoutSoundDevice()
    {
        SpeechControl silent;
        silent.setOutputDevice(QAudioDevice());
        QVERIFY(!silent.playsOnSoundDevice());
        SpeechControl heard;
        QCOMPARE(heard.playsOnSoundDevice(), !QMediaDevices::audioOutputs().isEmpty());

        ShapeLog log;
        silent.speak(Longer);
        heard.speak(Longer);
        QTRY_VERIFY_WITH_TIMEOUT(log.record(silent.mouthShape()) && log.distinct() >= 6, Patience);

        silent.pause();
        const qint64 heldAt = silent.audioBytesWritten();
        QVERIFY(letAudioPass(*m_clock, 0.8));
        QCOMPARE(silent.audioBytesWritten(), heldAt);
        silent.resume();
        QVERIFY(waitUntilSilent(silent));
        QVERIFY(waitUntilSilent(heard));
        QVERIFY(sameLength(silent, heard));

        silent.speak(manySentences());
        QTRY_VERIFY_WITH_TIMEOUT(silent.audioBytesWritten() > 0, Patience);
        silent.reset();
        QVERIFY(!silent.isSpeaking());
    }

    // A device chosen by the name Qt gives it plays on that very sink.
    void speaksOnTheChosenDevice()
    {
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        if (outputs.isEmpty())
            QSKIP("no sound device in this session");
        SpeechControl control;
        control.setOutputDevice(outputs.first());
        QVERIFY(control.playsOnSoundDevice());
        control.speak(Short);
        QVERIFY(control.playsOnSoundDevice());
        QVERIFY(waitUntilSilent(control));
        QVERIFY(secondsOf(control) > 0.5);
    }

    // Whatever a page holds, speaking it must not crash or hang.
    void oddTextsAreSpoken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sounds");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("white space") << QString(" \n\t  ") << false;
        QTest::newRow("zero characters") << QString("Hi") + QChar(0) + QString(" there.") << true;
        QTest::newRow("markup is read, not obeyed")
            << "<speak><break time='9s'/>Hi</speak>" << true;
        QTest::newRow("one endless word") << QString(3000, QChar('z')) << true;
        QTest::newRow("emoji and scripts") << QString::fromUtf8("😀 Привет, 你好, مرحبا!") << true;
        QTest::newRow("only punctuation") << QString("?!.,;:") << true;
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + "abc." << true;
    }

    void oddTextsAreSpoken()
    {
        QFETCH(QString, text);
        QFETCH(bool, sounds);

        SpeechControl control;
        control.speak(text);
        QCOMPARE(control.isSpeaking(), sounds);
        if (sounds)
            QTRY_VERIFY_WITH_TIMEOUT(
                control.audioBytesWritten() > 0 || !control.isSpeaking(), Patience);
        control.reset();
        QVERIFY(control.errorString().isEmpty());
    }

    // The agent window may be unloaded mid-sentence; the engine must not call
    // back into the control that is gone, and speech must go on working.
    void destroyedWhileSpeaking()
    {
        auto doomed = std::make_unique<SpeechControl>();
        doomed->speak(manySentences());
        QTRY_VERIFY_WITH_TIMEOUT(doomed->audioBytesWritten() > 0, Patience);
        doomed.reset();

        SpeechControl next;
        next.speak(Short);
        QVERIFY(waitUntilSilent(next));
        QVERIFY(next.audioBytesWritten() > 0);
    }

    // A small demonstration: the agent's mouth greeting through the null sink.
    // With ORVANTA_SPEECH_DEMO_SHOTS=folder it also keeps a few frames.
    void demo()
    {
        QWidget face;
        face.setWindowTitle("Speech control demo");
        face.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0xf4, 0xc7, 0x9c));
        face.setPalette(palette);
        face.resize(320, 220);
        auto *mouth = new SpeechControl(&face);
        mouth->setGeometry(80, 110, 160, 80);
        face.show();
        QVERIFY(QTest::qWaitForWindowExposed(&face));

        const QString shots = qEnvironmentVariable("ORVANTA_SPEECH_DEMO_SHOTS");
        ShapeLog log;
        int frames = 0;
        const auto keep = [&] {
            if (!shots.isEmpty() && log.distinct() > frames && frames < 12)
                face.grab().save(QStringLiteral("%1/frame%2.png").arg(shots).arg(frames++));
            return true;
        };
        mouth->speak("Hello! I am your guide. Shall we look at the first page together?");
        QTRY_VERIFY_WITH_TIMEOUT(
            log.record(mouth->mouthShape()) && keep() && !mouth->isSpeaking(), Patience);
        QVERIFY(log.distinct() > 6);
        QVERIFY(mouth->mouthShape().isRest());
    }
};

ORVANTA_TEST_MAIN(tst_SpeechControl)
#include "tst_speechcontrol.moc"

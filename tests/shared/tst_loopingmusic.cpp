#include "FixtureFile.h"
#include "LoopingMusic.h"
#include "TestMain.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The background music: repetitions follow each other without a gap, the
// music steps back 12 dB under the voice in a short glide, and a file that
// holds no sound says so.
class tst_LoopingMusic : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A tone as a 16-bit mono WAVE file: `sounding` seconds of it, then
    // silence to `seconds`.
    QString toneWav(const QString &name, double seconds, double sounding = -1)
    {
        const int rate = 22050;
        QByteArray pcm;
        for (int i = 0; i < int(rate * seconds); ++i) {
            const bool on = sounding < 0 || i < rate * sounding;
            const qint16 v = on ? qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)) : 0;
            pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
        }
        const auto le32 = [](quint32 v) {
            return QByteArray(1, char(v)) + char(v >> 8) + char(v >> 16) + char(v >> 24);
        };
        const auto le16 = [](quint16 v) { return QByteArray(1, char(v)) + char(v >> 8); };
        return writeFixtureFile(m_dir.filePath(name),
            "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate)
                + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm);
    }

private slots:
    void glide_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("db"); // the gain then, in decibels
        QTest::newRow("down, at the start") << 1.0 << 0.2512 << 0 << 0.0;
        QTest::newRow("down, halfway") << 1.0 << 0.2512 << 75 << -6.0;
        QTest::newRow("down, done") << 1.0 << 0.2512 << 150 << -12.0;
        QTest::newRow("down, long after") << 1.0 << 0.2512 << 900 << -12.0;
        QTest::newRow("up, a third of the way") << 0.2512 << 1.0 << 50 << -8.0;
        QTest::newRow("up from halfway down, halfway") << 0.5012 << 1.0 << 75 << -3.0;
    }

    void glide()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, ms);
        QFETCH(double, db);
        QVERIFY(std::abs(20 * std::log10(LoopingMusic::glide(from, to, ms)) - db) < 0.05);
    }

    // Each play of a half-second sound, heard on the sound server, begins half
    // a second after the one before: no repetition waits for the next.
    void playsFollowWithoutAGap()
    {
        const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        if (parec.isEmpty() || pactl.isEmpty() || qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("needs the sound server that ./test starts");
        // A sink of its own, so no other program's sound is heard with it.
        const QString sink
            = QStringLiteral("orvanta_loop_%1").arg(QCoreApplication::applicationPid());
        QProcess load;
        load.start(pactl,
            {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=") + sink});
        QVERIFY(load.waitForFinished() && load.exitCode() == 0);
        const QString module = QString::fromLatin1(load.readAllStandardOutput()).trimmed();
        const auto unload = qScopeGuard([&] {
            qunsetenv("PULSE_SINK");
            QProcess::execute(pactl, {QStringLiteral("unload-module"), module});
        });
        qputenv("PULSE_SINK", sink.toLatin1());
        const int rate = 22050;
        QProcess recording;
        recording.start(parec,
            {QStringLiteral("-d"), sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(rate),
                QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        QVERIFY(recording.waitForStarted());

        LoopingMusic music;
        music.setSource(QUrl::fromLocalFile(toneWav(QStringLiteral("beat.wav"), 0.5, 0.1)));
        music.setLoops(6);
        QSignalSpy failed(&music, &MediaEngine::failed);
        music.play();
        QTRY_COMPARE_WITH_TIMEOUT(music.playbackState(), QMediaPlayer::StoppedState, 20000);
        QCOMPARE(failed.count(), 0);
        recording.terminate();
        QVERIFY(recording.waitForFinished());
        const QByteArray heard = recording.readAllStandardOutput();

        // A beat ends where the sound falls silent for a while. (Its start is
        // no measure: the monitor may miss the first moment of sound.)
        const auto *samples = reinterpret_cast<const qint16 *>(heard.constData());
        const qsizetype count = heard.size() / 2;
        const int block = rate / 1000;
        QList<double> ends;
        double lastLoud = -1;
        int quietBlocks = 0;
        for (qsizetype at = 0; at + block <= count; at += block) {
            int peak = 0;
            for (int i = 0; i < block; ++i)
                peak = std::max(peak, std::abs(int(samples[at + i])));
            if (peak > 2000) {
                lastLoud = double(at) / rate;
                quietBlocks = 0;
            } else if (++quietBlocks == 150 && lastLoud >= 0) {
                ends << lastLoud;
            }
        }
        if (quietBlocks < 150 && lastLoud >= 0)
            ends << lastLoud;
        QStringList intervals;
        bool even = ends.size() == 6;
        for (int i = 1; i < ends.size(); ++i) {
            const double interval = ends[i] - ends[i - 1];
            intervals << QString::number(interval, 'f', 3);
            even = even && std::abs(interval - 0.5) <= 0.03;
        }
        QVERIFY2(even,
            qPrintable(
                QStringLiteral("%1 beats, %2 s apart").arg(ends.size()).arg(intervals.join(u' '))));
    }

    // The volume set holds between readings; under the voice the music
    // sounds 12 dB lower, and comes back to it afterwards.
    void duckedUnderTheVoice()
    {
        LoopingMusic music;
        music.setSource(QUrl::fromLocalFile(toneWav(QStringLiteral("long.wav"), 2)));
        music.setVolume(0.5f);
        music.play();
        music.setDucked(true);
        QVERIFY(music.duckGain() > 0.9); // it glides, it does not jump
        QTRY_COMPARE(music.duckGain(), std::pow(10.0, -12.0 / 20));
        QCOMPARE(music.volume(), 0.5f);
        music.setDucked(false);
        QTRY_COMPARE(music.duckGain(), 1.0);
        QCOMPARE(music.volume(), 0.5f);
    }

    void fileWithoutSound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("words under a music name")
            << writeFixtureFile(m_dir.filePath(QStringLiteral("letter.ogg")),
                   QByteArray("This is a letter, not a song.\n").repeated(200));
        QTest::newRow("empty") << writeFixtureFile(m_dir.filePath(QStringLiteral("empty.ogg")), "");
        QTest::newRow("a video without sound")
            << QStringLiteral(ORVANTA_TEST_SOURCE_DIR "/../player/fixtures/short.ogv");
    }

    void fileWithoutSound()
    {
        QFETCH(QString, path);
        LoopingMusic music;
        QSignalSpy failed(&music, &MediaEngine::failed);
        music.setSource(QUrl::fromLocalFile(path));
        music.setLoops(110);
        music.play();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QCOMPARE(music.playbackState(), QMediaPlayer::StoppedState);
    }
};

ORVANTA_TEST_MAIN(tst_LoopingMusic)
#include "tst_loopingmusic.moc"

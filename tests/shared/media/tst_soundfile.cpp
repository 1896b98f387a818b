/*
 * Makes one-second sound files with GStreamer's encoders and unusable ones by hand, and checks
 * what the reader returns for each. Good files have to give about a second of audible samples at
 * 16000 Hz; the others, and a cancelled read, must give no samples at all. The files live in a
 * temporary folder that goes with the test object. In the test of readable formats, an encoder
 * pipeline that cannot be built skips its row instead of failing it.
 */
#include "GstRuntime.h"
#include "MediaPipeline.h"
#include "SoundFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// A narration chosen by a teacher is read whole as mono samples at the rate
// asked for; anything that is not sound is refused by name, never taken.
class tst_SoundFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A second of a 440 Hz tone in the container GStreamer's encoders make.
    QString encoded(const QString &name, const char *encoder)
    {
        const QString path = m_dir.filePath(name);
        MediaPipeline pipeline;
        // 48 buffers of 1000 samples make 48000, one second at 48000 Hz. Both values go into one
        // arg() call, so a percent sign in the path is not taken for a placeholder.
        if (!pipeline.build(QStringLiteral("audiotestsrc num-buffers=48 samplesperbuffer=1000 ! "
                                           "audio/x-raw,rate=48000,channels=2 ! audioconvert ! "
                                           "%1 ! filesink location=\"%2\"")
                                .arg(QLatin1String(encoder), path))) {
            qWarning("%s", qPrintable(pipeline.error()));
            // The empty path tells readsSound() that the pipeline could not be built.
            return QString();
        }
        // Even a file cut short goes to the reader: the test then fails on it.
        if (!pipeline.run())
            qWarning("%s", qPrintable(pipeline.error()));
        return path;
    }

    QString written(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        // The file is flushed and closed as it goes out of scope, so the reader finds the content
        // on disk.
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        QVERIFY2(GstRuntime::start(&error), qPrintable(error));
    }

    void readsSound_data()
    {
        QTest::addColumn<QByteArray>("encoder");
        QTest::addColumn<QString>("name");
        QTest::newRow("WAVE") << QByteArray("wavenc") << "n.wav";
        QTest::newRow("Ogg Opus") << QByteArray("opusenc ! oggmux") << "n.opus";
        QTest::newRow("FLAC") << QByteArray("flacenc") << "n.flac";
        QTest::newRow("Ogg Vorbis") << QByteArray("vorbisenc ! oggmux") << "n.ogg";
    }
    void readsSound()
    {
        QFETCH(QByteArray, encoder);
        QFETCH(QString, name);
        const QString path = encoded(name, encoder.constData());
        if (path.isEmpty())
            QSKIP("GStreamer lacks the encoder");
        const SoundFile::Result r = SoundFile::read(path, 16000);
        QVERIFY2(r.isValid(), qPrintable(r.error));
        QCOMPARE(r.rate, 16000);
        QVERIFY2(std::abs(r.durationMs() - 1000) < 80, qPrintable(QString::number(r.durationMs())));
        // The tone is there, not silence.
        const auto *s = reinterpret_cast<const qint16 *>(r.samples.constData());
        int loud = 0;
        // The buffer's size is in bytes and a sample takes two, so one second at 16000 Hz gives
        // about 16000 steps.
        for (qsizetype i = 0; i < r.samples.size() / 2; ++i)
            loud += std::abs(s[i]) > 3000 ? 1 : 0;
        QVERIFY(loud > 1000);
    }

    void refusesWhatIsNotSound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("start");
        QTest::newRow("a page") << "intro.html" << QByteArray("<html><body>Hello</body></html>")
                                << "intro.html is not a sound file";
        QTest::newRow("empty") << "empty.wav" << QByteArray() << "empty.wav is not a sound file";
        // The length is given because the bytes contain zeros; without it the content would end
        // after the first four characters.
        QTest::newRow("damaged") << "cut.opus" << QByteArray("OggS\0\0\0garbage", 15)
                                 << "cut.opus is not a sound file";
        // The empty name makes the test ask for a file that was not written.
        QTest::newRow("missing") << "" << QByteArray() << "gone.wav cannot be found.";
    }
    void refusesWhatIsNotSound()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, start);
        const QString path = name.isEmpty() ? m_dir.filePath("gone.wav") : written(name, content);
        const SoundFile::Result r = SoundFile::read(path, 16000);
        QVERIFY(!r.isValid());
        QVERIFY2(r.error.startsWith(start), qPrintable(r.error));
        QVERIFY(r.samples.isEmpty());
    }

    void cancelStops()
    {
        const QString path = encoded("c.wav", "wavenc");
        // Set before the read begins, so the outcome does not depend on how fast the file is read.
        const std::atomic<bool> cancel {true};
        const SoundFile::Result r = SoundFile::read(path, 16000, &cancel);
        QVERIFY(!r.isValid());
        QVERIFY(r.samples.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_SoundFile)
#include "tst_soundfile.moc"

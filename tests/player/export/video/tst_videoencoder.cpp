/*
 * Drives VideoEncoder directly, with no player around it, writing WebM into descriptors that the
 * tests open themselves. The tests that write video take the same path: webm() gives the format,
 * open() ties it to a descriptor, feed() hands over pictures and silent sound in turn, and
 * finish() closes the file. The remaining test spoils one part of the format and expects open() to
 * fail with a message that names the part.
 */
#include "VideoEncoder.h"
#include "VideoFormat.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// The encoder names the element it cannot set up, makes a whole file from
// frames and sound given in step, and once its file cannot be written
// refuses more frames with the reason instead of waiting for ever.
class tst_VideoEncoder : public QObject
{
    Q_OBJECT

    static constexpr int Fps = 25;
    const QSize m_size {160, 90};
    QTemporaryDir m_dir;

    VideoFormat webm()
    {
        QString error;
        const auto format = VideoFormat::forFile(m_dir.filePath(QStringLiteral("v.webm")), m_size,
            VideoFormat::Quality::Standard, &error);
        // A failure is logged and an empty format returned, which faultyElementIsNamed() detects
        // by the empty name.
        if (!format)
            qWarning("%s", qPrintable(error));
        return format.value_or(VideoFormat());
    }

    // Frames with their sound until one is refused; how many were taken.
    int feed(VideoEncoder &encoder, int frames)
    {
        QImage frame(m_size, QImage::Format_RGB32);
        // The sound of one frame in 16-bit samples: at 48 kHz stereo, 48000 / 25 * 2 * 2 = 7680
        // bytes. More or less than this would let sound and pictures drift apart.
        const QByteArray sound(VideoEncoder::SampleRate / Fps * 2 * VideoEncoder::Channels, '\0');
        for (int i = 0; i < frames; ++i) {
            frame.fill(QColor::fromHsv(i * 7 % 360, 200, 200));
            // A refused picture ends the loop before its sound is offered, so the result counts
            // complete pairs.
            if (!encoder.addFrame(frame) || !encoder.addSound(sound))
                return i;
        }
        return frames;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void faultyElementIsNamed_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing video encoder")
            << "video"
            << "nosuchvideoencoder" << QStringLiteral("\"nosuchvideoencoder\"");
        QTest::newRow("property the sound encoder lacks")
            << "audio"
            << "opusenc nosuchproperty=1" << QStringLiteral("nosuchproperty");
        QTest::newRow("missing muxer") << "muxer"
                                       << "nosuchmuxer" << QStringLiteral("\"nosuchmuxer\"");
    }
    void faultyElementIsNamed()
    {
        QFETCH(QString, part);
        QFETCH(QString, description);
        QFETCH(QString, named);
        // One element of a working format is swapped, so a failure can be traced to that element.
        VideoFormat format = webm();
        QVERIFY(!format.name.isEmpty());
        (part == u"video"          ? format.videoEncoder
                : part == u"audio" ? format.audioEncoder
                                   : format.muxer)
            = description;
        QFile file(m_dir.filePath(QStringLiteral("faulty.webm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        VideoEncoder encoder;
        QVERIFY(!encoder.open(format, m_size, Fps, file.handle()));
        QVERIFY2(
            encoder.errorString().startsWith(QStringLiteral("The video encoder cannot be set up")),
            qPrintable(encoder.errorString()));
        QVERIFY2(encoder.errorString().contains(named), qPrintable(encoder.errorString()));
        // After a failed open() both calls must report failure too, not crash or hang.
        QVERIFY(!encoder.addFrame(QImage(m_size, QImage::Format_RGB32)));
        QVERIFY(!encoder.finish());
    }

    void makesAWholeFile()
    {
        QFile file(m_dir.filePath(QStringLiteral("whole.webm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        VideoEncoder encoder;
        QVERIFY2(
            encoder.open(webm(), m_size, Fps, file.handle()), qPrintable(encoder.errorString()));
        QCOMPARE(feed(encoder, 50), 50);
        QVERIFY2(encoder.finish(), qPrintable(encoder.errorString()));
        QCOMPARE(encoder.frames(), 50);
        // Asks the file system for the size, because the encoder wrote through the descriptor and
        // not through this QFile.
        QVERIFY(QFileInfo(file.fileName()).size() > 1000);
    }

    void unwritableFileStopsTheFeeding()
    {
        // Opened for reading only: the first write fails.
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // Declared before the encoder and so run after its destructor: the descriptor stays open
        // as long as the encoder may use it.
        const auto closeFd = qScopeGuard([fd] { ::close(fd); });
        VideoEncoder encoder;
        QVERIFY2(encoder.open(webm(), m_size, Fps, fd), qPrintable(encoder.errorString()));
        // The refusal may come some frames after the failed write, so the test asks just that
        // feeding stops before the 100000 frames are through.
        QVERIFY(feed(encoder, 100000) < 100000);
        QVERIFY2(encoder.errorString().contains(QStringLiteral("Bad file descriptor")),
            qPrintable(encoder.errorString()));
        QVERIFY(!encoder.finish());
    }
};

QTEST_GUILESS_MAIN(tst_VideoEncoder)
#include "tst_videoencoder.moc"

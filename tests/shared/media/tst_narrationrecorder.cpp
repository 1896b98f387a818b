/*
 * Plays a tone into the sound server while the recorder listens, then checks the finished file by
 * decoding it again. GStreamer has to be started before a pipeline is built or a recording begins.
 * Both tests write into one temporary folder, whose files the first test counts. The recorder
 * works asynchronously, so its progress and its result are awaited with the event loop running,
 * through its elapsed time and its signals.
 */
#include "GstRuntime.h"
#include "MediaPipeline.h"
#include "NarrationRecorder.h"
#include "SoundFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Recording a narration from the sound server's default input, here the test
// session's null sink's monitor, fed with a tone while it records.
class tst_NarrationRecorder : public QObject
{
    Q_OBJECT

    MediaPipeline m_tone;
    QTemporaryDir m_dir;

    void playTone()
    {
        QVERIFY2(m_tone.build(QStringLiteral(
                     "audiotestsrc wave=sine freq=440 volume=0.5 is-live=true ! pulsesink")),
            qPrintable(m_tone.error()));
        QVERIFY2(m_tone.start(), qPrintable(m_tone.error()));
    }

private slots:
    // Skipping here skips both tests, while a GStreamer that does not start counts as a failure.
    void initTestCase()
    {
        QString error;
        QVERIFY2(GstRuntime::start(&error), qPrintable(error));
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("no sound server in this session");
    }

    // Runs after each test, also one that a failed check left early, so the tone does not play on
    // into the next.
    void cleanup() { m_tone.close(); }

    void recordsWhatIsHeard()
    {
        playTone();
        NarrationRecorder recorder;
        QSignalSpy level(&recorder, &NarrationRecorder::levelChanged);
        QSignalSpy done(&recorder, &NarrationRecorder::finished);
        QSignalSpy failed(&recorder, &NarrationRecorder::failed);
        const QString path = m_dir.filePath("cells.html.narration.opus");
        QString error;
        QVERIFY2(recorder.start(path, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.elapsedMs() > 1500, 10000);
        // Not there before it is whole.
        QVERIFY(!QFileInfo::exists(path));
        recorder.stop();
        // Waiting for either signal ends the wait as soon as the recording fails, and the next
        // check can then show the reason.
        QTRY_COMPARE_WITH_TIMEOUT(done.count() + failed.count(), 1, 10000);
        QVERIFY2(failed.isEmpty(),
            failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
        QCOMPARE(done.first().first().toString(), path);
        QVERIFY(!recorder.isRecording());

        // The meter moved with the tone.
        double loudest = -200.0;
        for (const auto &args : level)
            loudest = std::max(loudest, args.first().toDouble());
        QVERIFY2(loudest > -30.0, qPrintable(QString::number(loudest)));

        const SoundFile::Result back = SoundFile::read(path, 16000);
        QVERIFY2(back.isValid(), qPrintable(back.error));
        QVERIFY(back.durationMs() > 1200);
        const auto *s = reinterpret_cast<const qint16 *>(back.samples.constData());
        int loud = 0;
        // The file was read at 16000 samples a second, so more than 8000 loud ones mean over half
        // a second of tone.
        for (qsizetype i = 0; i < back.samples.size() / 2; ++i)
            loud += std::abs(s[i]) > 2000 ? 1 : 0;
        QVERIFY(loud > 8000);
        // Hidden files count too: a work file left behind under a name with a leading dot would
        // make this two.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void cancelLeavesNothing()
    {
        NarrationRecorder recorder;
        const QString path = m_dir.filePath("gone.narration.opus");
        QString error;
        QVERIFY2(recorder.start(path, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.elapsedMs() > 300, 10000);
        recorder.cancel();
        QVERIFY(!recorder.isRecording());
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(".gone.narration.opus.part")));
    }
};

QTEST_GUILESS_MAIN(tst_NarrationRecorder)
#include "tst_narrationrecorder.moc"

#include "SpeechControl.h"
#include "TestMain.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// espeak-ng without its data: the control must say so, never crash, and still
// take every call. A suite of its own, because espeak-ng starts once per process.
class tst_SpeechNoVoices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        QVERIFY(QDir(m_data.path()).mkdir("espeak-ng-data"));
        qputenv("ESPEAK_DATA_PATH", m_data.path().toLocal8Bit());
    }

    void reportsMissingVoices()
    {
        SpeechControl control;
        QCOMPARE(control.voiceCount(), 0);
        QCOMPARE(control.voice(), 0);
        QVERIFY(control.errorString().contains("espeak-ng"));
        QVERIFY(control.voiceName(1).isEmpty());

        QString error;
        QVERIFY(!control.setVoice(1, &error));
        QVERIFY(error.contains("espeak-ng"));
        QCOMPARE(control.voice(), 0);
    }

    void speakingReportsTheError()
    {
        SpeechControl control;
        QSignalSpy errors(&control, &SpeechControl::errorOccurred);
        control.speak("Is anybody there?");
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.at(0).at(0).toString().contains("espeak-ng"));
        QVERIFY(!control.isSpeaking());

        // Silence is no error.
        control.speak("   ");
        QCOMPARE(errors.size(), 1);

        control.pause();
        QVERIFY(control.isPaused());
        control.resume();
        control.reset();
        control.setSpeed(200);
        QCOMPARE(control.speed(), 200);
        QVERIFY(control.mouthShape().isRest());
    }
};

ORVANTA_TEST_MAIN(tst_SpeechNoVoices)
#include "tst_speechnovoices.moc"

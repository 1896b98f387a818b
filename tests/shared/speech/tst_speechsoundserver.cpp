#include "SpeechControl.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

constexpr int Patience = 30000;

QString manySentences()
{
    QStringList s;
    for (int i = 1; i <= 40; ++i)
        s << QStringLiteral("This is sentence number %1 of a long page.").arg(i);
    return s.join(' ');
}

double secondsOf(const SpeechControl &c)
{
    return double(c.audioBytesWritten()) / (2.0 * c.sampleRate());
}

} // namespace

// The speech control while its sound server dies under it and comes back: a
// PulseAudio daemon of the suite's own, so the rest of the session keeps its
// sound.
class tst_SpeechSoundServer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QString m_reason;

    QString pidFile() const { return m_runtime.filePath(QStringLiteral("pulse/pid")); }

    bool startServer()
    {
        QProcess pulse;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        pulse.setProcessEnvironment(env);
        pulse.start(QStringLiteral("pulseaudio"),
            {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("-n"), QStringLiteral("--load=module-null-sink"),
                QStringLiteral("--load=module-native-protocol-unix")});
        if (!pulse.waitForFinished(15000) || pulse.exitCode() != 0) {
            m_reason = QStringLiteral("pulseaudio did not start: ")
                + QString::fromLocal8Bit(pulse.readAllStandardError());
            return false;
        }
        return QTest::qWaitFor([this] { return QFile::exists(pidFile()); }, 5000);
    }

    void killServer()
    {
        QFile pid(pidFile());
        if (pid.open(QIODevice::ReadOnly)) {
            const pid_t p = pid_t(pid.readAll().trimmed().toInt());
            if (p > 0)
                ::kill(p, SIGKILL);
        }
        QFile::remove(pidFile());
    }

    static bool readingIsHeard(SpeechControl &control)
    {
        control.reset();
        control.speak(manySentences());
        return control.playsOnSoundDevice();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!startServer())
            QSKIP(qPrintable(m_reason));
        // Before anything asks for the sound devices.
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_runtime.filePath("pulse/native")));
    }

    void cleanupTestCase() { killServer(); }

    void serverKilledWhileSpeaking()
    {
        SpeechControl control;
        control.speak(manySentences());
        QVERIFY(control.playsOnSoundDevice());
        QVERIFY(QTest::qWaitFor([&] { return secondsOf(control) >= 1.0; }, Patience));

        killServer();
        // The clock takes over: the speech goes on, silently, and events keep running.
        QTRY_VERIFY_WITH_TIMEOUT(!control.playsOnSoundDevice(), Patience);
        const double atSwitch = secondsOf(control);
        QVERIFY(control.isSpeaking());
        // The server is back soon, as a restarted one is.
        QVERIFY(startServer());
        QTRY_VERIFY_WITH_TIMEOUT(secondsOf(control) >= atSwitch + 1.0, Patience);
        QVERIFY(control.isSpeaking());
        QVERIFY(!control.playsOnSoundDevice());

        // Each new reading asks for the device again; until it is there, the
        // reading still goes on on the clock.
        QTRY_VERIFY_WITH_TIMEOUT(readingIsHeard(control), 10000);
        QVERIFY(control.isSpeaking());
        QVERIFY(QTest::qWaitFor([&] { return secondsOf(control) >= 1.0; }, Patience));
    }

    // Whenever the server dies, every command still answers at once, speech goes
    // on on the clock, and the next reading after the server is back is heard.
    void serverKilledAtAnyMoment_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("right after speak") << "starting";
        QTest::newRow("while paused") << "paused";
        QTest::newRow("while silent") << "silent";
    }

    void serverKilledAtAnyMoment()
    {
        QFETCH(QString, moment);

        SpeechControl control;
        QVERIFY(control.playsOnSoundDevice());
        if (moment != "silent")
            control.speak(manySentences());
        if (moment == "paused") {
            QTRY_VERIFY_WITH_TIMEOUT(secondsOf(control) >= 0.5, Patience);
            control.pause();
        }

        killServer();
        QTRY_VERIFY_WITH_TIMEOUT(!control.playsOnSoundDevice(), Patience);
        QCOMPARE(control.isPaused(), moment == "paused");
        control.resume();
        control.reset();
        control.speak(manySentences());
        QVERIFY(control.isSpeaking());
        QVERIFY(!control.playsOnSoundDevice());
        QTRY_VERIFY_WITH_TIMEOUT(secondsOf(control) >= 0.5, Patience);
        control.pause();
        const qint64 heldAt = control.audioBytesWritten();
        control.resume();
        QTRY_VERIFY_WITH_TIMEOUT(control.audioBytesWritten() > heldAt, Patience);
        control.reset();
        QVERIFY(!control.isSpeaking());

        QVERIFY(startServer());
        // Between readings the control asks the server again.
        QTRY_VERIFY_WITH_TIMEOUT(control.playsOnSoundDevice(), 10000);
        QVERIFY(readingIsHeard(control));
        QTRY_VERIFY_WITH_TIMEOUT(secondsOf(control) >= 0.5, Patience);
        QVERIFY(control.playsOnSoundDevice());
    }
};

ORVANTA_TEST_MAIN(tst_SpeechSoundServer)
#include "tst_speechsoundserver.moc"

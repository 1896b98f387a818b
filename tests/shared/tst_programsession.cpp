#include <QProcess>
#include <QTest>

// Both programs start through the one session routine: asked for help, their
// version or with an unknown option, they answer at once and open no window,
// so they answer even where there is no display at all.
class tst_ProgramSession : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutWindow_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("printed");
        for (const char *program : {"Orvanta", "Orvaplay"}) {
            const QString name = QString::fromLatin1(program);
            QTest::addRow("%s help", program)
                << name << "--help" << 0 << "Usage: " + name.toLower();
            QTest::addRow("%s version", program) << name << "--version" << 0 << name + " 1.2";
            QTest::addRow("%s unknown option", program)
                << name << "--nonsense" << 2 << "unknown option '--nonsense'";
        }
    }

    void answersWithoutWindow()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QFETCH(int, status);
        QFETCH(QString, printed);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ORVANTA_TEST_APP_DIR "/") + program, {argument});
        QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
        const QString output = QString::fromLocal8Bit(process.readAll());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        QVERIFY2(output.contains(printed), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(tst_ProgramSession)
#include "tst_programsession.moc"

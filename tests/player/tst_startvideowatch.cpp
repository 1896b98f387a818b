#include "player/StartVideoWatch.h"

#include <QTest>

// A start video that never starts or stands still gives way to the show
// within five seconds, after a few tries at loading it again.
class tst_StartVideoWatch : public QObject
{
    Q_OBJECT

private slots:
    void steps_data()
    {
        QTest::addColumn<QList<qint64>>("positions"); // one every 500 ms from the start
        QTest::addColumn<QString>("steps"); // w wait, r restart, e end
        const auto still = [](int ticks, qint64 at) { return QList<qint64>(ticks, at); };
        QTest::newRow("plays on") << QList<qint64> {40, 540, 1040, 1540, 2040, 2540, 3040}
                                  << "wwwwwww";
        QTest::newRow("never starts") << still(10, 0) << "wwrwwrwwre";
        QTest::newRow("stalls after two seconds")
            << (QList<qint64> {500, 1000, 1500, 2000} + still(10, 2000)) << "wwwwwwrwwrwwre";
        QTest::newRow("a restart that plays again")
            << (QList<qint64> {0, 0, 0, 40, 540, 1040, 1540, 2040}) << "wwrwwwww";
        // Its tries used up, a later stall ends it five seconds on.
        QTest::newRow("stalls again after its restarts")
            << (still(9, 0) + QList<qint64> {500, 1000} + still(10, 1000))
            << "wwrwwrwwr" + QString(11, u'w') + "e";
    }

    void steps()
    {
        QFETCH(QList<qint64>, positions);
        QFETCH(QString, steps);
        StartVideoWatch watch;
        watch.start(1000);
        QString seen;
        for (int i = 0; i < positions.size(); ++i) {
            switch (watch.tick(1000 + 500 * (i + 1), positions[i])) {
            case StartVideoWatch::Step::Wait:
                seen += u'w';
                break;
            case StartVideoWatch::Step::Restart:
                seen += u'r';
                break;
            case StartVideoWatch::Step::End:
                seen += u'e';
                break;
            }
        }
        QCOMPARE(seen, steps);
    }
};

QTEST_APPLESS_MAIN(tst_StartVideoWatch)
#include "tst_startvideowatch.moc"

#include "MediaEngine.h"
#include "MusicBar.h"
#include "TestMain.h"

#include <QMediaPlayer>
#include <QSlider>
#include <QTest>

// The music bar's position follows the music. The player tells it ten times a
// second; a step that leaves the handle where it is must not draw the bar
// again, or a show standing idle with music draws all the time.
class tst_MusicBar : public QObject
{
    Q_OBJECT

    // Counts the paint events of the widget it watches.
    class Paints : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    };

private slots:
    void positionDrawsWhenItsHandleMoves_data()
    {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<int>("handleMoves");
        QTest::newRow("a song: a second moves no pixel") << qint64(180000) << 0;
        QTest::newRow("a jingle of two seconds: every step moves") << qint64(2000) << 10;
    }

    void positionDrawsWhenItsHandleMoves()
    {
        QFETCH(qint64, durationMs);
        QFETCH(int, handleMoves);
        QWidget window;
        auto *bar = new MusicBar(&window);
        bar->setGeometry(0, 0, 144, 33);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *position = bar->findChild<QSlider *>();
        MediaEngine *player = bar->engine();
        emit player->durationChanged(durationMs);
        QCoreApplication::processEvents();

        Paints paints;
        position->installEventFilter(&paints);
        for (qint64 ms = 100; ms <= 1000; ms += 100) {
            emit player->positionChanged(ms);
            QCoreApplication::processEvents();
        }
        QCOMPARE(paints.count, handleMoves);

        // Far along, the handle goes there.
        emit player->positionChanged(durationMs / 2);
        QTRY_COMPARE(position->value(), int(durationMs / 200));
    }
};

ORVANTA_TEST_MAIN(tst_MusicBar)
#include "tst_musicbar.moc"

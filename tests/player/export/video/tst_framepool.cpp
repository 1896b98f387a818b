#include "FramePool.h"

#include <QTest>

#include <thread>

// The frames' buffers, used again once the encoder has let go of them: a
// picture still held is never handed out twice, whichever thread lets it go.
class tst_FramePool : public QObject
{
    Q_OBJECT

private slots:
    void buffersComeBack_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("let go here") << false;
        QTest::newRow("let go on another thread") << true;
    }

    void buffersComeBack()
    {
        QFETCH(bool, elsewhere);
        FramePool pool(QSize(64, 36), QImage::Format_RGB32);
        QImage first = pool.take();
        QCOMPARE(first.size(), QSize(64, 36));
        QCOMPARE(first.format(), QImage::Format_RGB32);
        first.fill(Qt::red);
        const uchar *firstPixels = first.constBits();
        // Held: the next picture has pixels of its own.
        QImage second = pool.take();
        QVERIFY(second.constBits() != firstPixels);
        second.fill(Qt::blue);
        QCOMPARE(first.pixel(10, 10), QColor(Qt::red).rgb());
        // A copy keeps the buffer out until it too has gone.
        QImage copy = first;
        first = QImage();
        QImage third = pool.take();
        QVERIFY(third.constBits() != firstPixels);
        if (elsewhere)
            std::thread([held = std::move(copy)]() mutable { held = QImage(); }).join();
        else
            copy = QImage();
        QCOMPARE(pool.take().constBits(), firstPixels);
    }

    // A copy that is painted on gets pixels of its own; the pool's stay as
    // they were. A picture may outlive its pool.
    void copiesAndTheEnd()
    {
        auto pool = std::make_unique<FramePool>(QSize(8, 8), QImage::Format_RGB32);
        QImage frame = pool->take();
        frame.fill(Qt::green);
        QImage changed = frame;
        changed.fill(Qt::black);
        QCOMPARE(frame.pixel(1, 1), QColor(Qt::green).rgb());
        pool.reset();
        QCOMPARE(frame.pixel(7, 7), QColor(Qt::green).rgb());
    }
};

QTEST_APPLESS_MAIN(tst_FramePool)
#include "tst_framepool.moc"

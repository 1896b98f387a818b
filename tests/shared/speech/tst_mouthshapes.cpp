/*
 * Checks how sounds become mouth shapes and how a timeline of shapes answers for a moment of
 * playback. MouthShapeTable::forPhoneme() is tested against ranges, so the shapes can be tuned
 * without breaking the tests as long as their character stays. PhonemeTimeline is then filled with
 * these shapes through add() and asked with shapeAt(), which covers easing, dropping the past and
 * times that arrive out of order.
 */
#include "MouthShapeTable.h"
#include "PhonemeTimeline.h"

#include <QTest>

namespace QTest {
// QCOMPARE calls this to print both shapes when they differ. Qt Test frees the text with delete[],
// so it has to come from qstrdup().
template<> char *toString(const MouthShape &s)
{
    return qstrdup(QStringLiteral("open %1 width %2 teeth %3 tongue %4")
                       .arg(s.open)
                       .arg(s.width)
                       .arg(s.teeth)
                       .arg(s.tongue)
                       .toUtf8());
}
} // namespace QTest

// Which shape each sound gets, and which shape shows at a moment of playback.
class tst_MouthShapes : public QObject
{
    Q_OBJECT

private slots:
    void phonemeShapes_data()
    {
        // Opening and width are bounded on both sides, teeth and tongue only from below. A minimum
        // of 0 therefore asks nothing of them, and a width from 0 to 2 is a loose bound for sounds
        // where width does not matter.
        QTest::addColumn<QByteArray>("phoneme");
        QTest::addColumn<float>("minOpen");
        QTest::addColumn<float>("maxOpen");
        QTest::addColumn<float>("minWidth");
        QTest::addColumn<float>("maxWidth");
        QTest::addColumn<float>("minTeeth");
        QTest::addColumn<float>("minTongue");

        // An opening from 0 to 0 demands fully closed lips, with no tolerance.
        QTest::newRow("m presses the lips")
            << QByteArray("m") << 0.f << 0.f << 0.f << 2.f << 0.f << 0.f;
        QTest::newRow("b presses the lips")
            << QByteArray("b") << 0.f << 0.f << 0.f << 2.f << 0.f << 0.f;
        QTest::newRow("p presses the lips")
            << QByteArray("p") << 0.f << 0.f << 0.f << 2.f << 0.f << 0.f;
        QTest::newRow("a opens wide") << QByteArray("a") << .9f << 1.f << .8f << 1.2f << 0.f << 0.f;
        QTest::newRow("A: opens wide")
            << QByteArray("A:") << .9f << 1.f << .8f << 1.2f << 0.f << 0.f;
        QTest::newRow("diphthong aI starts wide")
            << QByteArray("aI") << .9f << 1.f << 0.f << 2.f << 0.f << 0.f;
        // This row and "i:" allow the same opening, .1 to .5. What tells them apart is the width:
        // at most .7 here, at least 1.05 there.
        QTest::newRow("u: rounds") << QByteArray("u:") << .1f << .5f << 0.f << .7f << 0.f << 0.f;
        QTest::newRow("w puckers") << QByteArray("w") << 0.f << .3f << 0.f << .6f << 0.f << 0.f;
        QTest::newRow("oU rounds open")
            << QByteArray("oU") << .5f << .9f << 0.f << .8f << 0.f << 0.f;
        QTest::newRow("lot vowel 0 rounds open")
            << QByteArray("0") << .5f << .9f << 0.f << .8f << 0.f << 0.f;
        QTest::newRow("i: spreads") << QByteArray("i:") << .1f << .5f << 1.05f << 2.f << .5f << 0.f;
        QTest::newRow("s shows the teeth")
            << QByteArray("s") << 0.f << .3f << 1.f << 2.f << .9f << 0.f;
        QTest::newRow("tS shows the teeth")
            << QByteArray("tS") << 0.f << .3f << 1.f << 2.f << .9f << 0.f;
        // The lower bound of .05 keeps the lips slightly apart, unlike the closed m, b and p.
        QTest::newRow("f bites the lip")
            << QByteArray("f") << .05f << .2f << 0.f << 2.f << .9f << 0.f;
        QTest::newRow("T shows the tongue")
            << QByteArray("T") << .1f << .5f << 0.f << 2.f << 0.f << .9f;
        QTest::newRow("l raises the tongue")
            << QByteArray("l") << .1f << .5f << 0.f << 2.f << 0.f << .5f;
        QTest::newRow("schwa half open")
            << QByteArray("@") << .3f << .7f << 0.f << 2.f << 0.f << 0.f;
        // A name that the table does not know must fall within the same bounds as the schwa, so
        // unfamiliar sounds still move the mouth.
        QTest::newRow("unknown sound half open")
            << QByteArray("#?") << .3f << .7f << 0.f << 2.f << 0.f << 0.f;
    }

    void phonemeShapes()
    {
        QFETCH(QByteArray, phoneme);
        QFETCH(float, minOpen);
        QFETCH(float, maxOpen);
        QFETCH(float, minWidth);
        QFETCH(float, maxWidth);
        QFETCH(float, minTeeth);
        QFETCH(float, minTongue);

        const MouthShape s = MouthShapeTable::forPhoneme(phoneme);
        QVERIFY2(s.open >= minOpen && s.open <= maxOpen, qPrintable(QString::number(s.open)));
        QVERIFY2(s.width >= minWidth && s.width <= maxWidth, qPrintable(QString::number(s.width)));
        QVERIFY(s.teeth >= minTeeth);
        QVERIFY(s.tongue >= minTongue);
    }

    void pausesRest_data()
    {
        QTest::addColumn<QByteArray>("phoneme");
        QTest::newRow("short pause") << QByteArray("_");
        QTest::newRow("long pause") << QByteArray("_:");
        QTest::newRow("break") << QByteArray("_!");
        // An empty name counts as silence, not as an unknown sound.
        QTest::newRow("no name") << QByteArray();
    }

    void pausesRest()
    {
        QFETCH(QByteArray, phoneme);
        QVERIFY(MouthShapeTable::forPhoneme(phoneme).isRest());
    }

    // h at 0, a at 100, m at 300, silence at 400.
    void timeline_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QByteArray>("phoneme");

        QTest::newRow("before the first sound") << qint64(-200) << QByteArray("_");
        QTest::newRow("start of h") << qint64(0) << QByteArray("h");
        // This is the last moment at which h shows unmixed, as the easing into a begins here. The
        // row holds as long as EaseMs is no more than 100; otherwise the moment would fall before
        // h starts.
        QTest::newRow("inside h") << qint64(100 - PhonemeTimeline::EaseMs) << QByteArray("h");
        QTest::newRow("start of a") << qint64(100) << QByteArray("a");
        QTest::newRow("inside a") << qint64(200) << QByteArray("a");
        QTest::newRow("start of m") << qint64(300) << QByteArray("m");
        // The last entry stays in force without end, so the timeline has to finish with a pause
        // for the mouth to come to rest.
        QTest::newRow("after the end") << qint64(5000) << QByteArray("_");
    }

    void timeline()
    {
        QFETCH(qint64, ms);
        QFETCH(QByteArray, phoneme);

        PhonemeTimeline t;
        for (auto [at, name] : {std::pair {0, "h"}, {100, "a"}, {300, "m"}, {400, "_"}})
            t.add(at, MouthShapeTable::forPhoneme(name));
        QCOMPARE(t.shapeAt(ms), MouthShapeTable::forPhoneme(phoneme));
    }

    void easesIntoTheNextSound_data()
    {
        QTest::addColumn<qint64>("gap");
        QTest::newRow("long sound") << qint64(200);
        // With a third of EaseMs between the sounds, the full easing would have to begin before m
        // does.
        QTest::newRow("sound shorter than the easing") << qint64(PhonemeTimeline::EaseMs / 3);
    }

    // The mouth must move, not jump: the opening grows steadily from the closed m
    // to the open a over the easing before a.
    void easesIntoTheNextSound()
    {
        QFETCH(qint64, gap);
        PhonemeTimeline t;
        t.add(0, MouthShapeTable::forPhoneme("m"));
        t.add(gap, MouthShapeTable::forPhoneme("a"));

        // The easing cannot start before m itself. For a gap of 200 it begins at 200 - EaseMs,
        // while for the short gap the difference is negative and is raised to 0.
        const qint64 from = qMax<qint64>(0, gap - PhonemeTimeline::EaseMs);
        // Starts below any opening, so the first sample passes. Equal neighbours are allowed, a
        // step back is not.
        float last = -1;
        for (qint64 ms = from; ms <= gap; ms += 2) {
            const float open = t.shapeAt(ms).open;
            QVERIFY(open >= last);
            last = open;
        }
        // A jump at either end would also grow steadily, so the halfway point must lie clearly
        // between closed and open.
        const float middle = t.shapeAt((from + gap) / 2).open;
        QVERIFY(middle > 0.2f && middle < 0.8f);
    }

    void forgettingThePastKeepsTheShapeNow()
    {
        PhonemeTimeline t;
        for (int i = 0; i < 10; ++i)
            t.add(i * 100, MouthShapeTable::forPhoneme(i % 2 ? "a" : "m"));
        // Shapes start at 0, 100 and so on up to 900. At 650 the m from 600 is still showing, so
        // dropBefore() must keep it although it began earlier. That leaves 600, 700, 800 and 900,
        // which are the four entries counted below.
        const MouthShape before = t.shapeAt(650);
        t.dropBefore(650);
        QCOMPARE(t.shapeAt(650), before);
        QCOMPARE(t.size(), 4);
    }

    void timesNeverGoBack()
    {
        PhonemeTimeline t;
        t.add(100, MouthShapeTable::forPhoneme("a"));
        // The time 50 lies before the last entry, so m counts as starting at 100 and takes the
        // place of a. At 20 nothing has begun yet, and the mouth rests.
        t.add(50, MouthShapeTable::forPhoneme("m"));
        QCOMPARE(t.shapeAt(100), MouthShapeTable::forPhoneme("m"));
        QCOMPARE(t.shapeAt(20), MouthShape::rest());
    }
};

// Shapes and timelines are plain calculations, so no application object is created.
QTEST_APPLESS_MAIN(tst_MouthShapes)
#include "tst_mouthshapes.moc"

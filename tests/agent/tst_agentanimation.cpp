// The animation's choices: which face a tick brings, the timer interval, and
// where the wandering eyes go.
#include "AgentAnimation.h"
#include "EyeWander.h"
#include "MersenneRandom.h"
#include "ScriptedRandom.h"

#include <QTest>

// Feeds chosen action numbers to AgentAnimation and chosen steps to EyeWander::step, then compares
// the face, the interval and the eye position that come out. The face tests call changeAction
// directly and hand it a variable, because the call may rewrite the number. The tick test plans
// its numbers in a ScriptedRandom: the first decides the face, and a second is drawn only when the
// eyes may move. Each test function builds its own animation, so no state passes from row to row.
// The metatype lets a set of limits travel as a table column.
Q_DECLARE_METATYPE(EyeWander::Limits)

namespace {

// Faces 1 .. 7 with handles 11 .. 17, so a handle is never mistaken for a number.
AgentAnimation withFaces()
{
    AgentAnimation animation;
    // The list is indexed by picture number, so slot 0 is only a filler and picture k has handle
    // 10 + k.
    animation.setFaces({0, 11, 12, 13, 14, 15, 16, 17});
    // The rows that expect 500 rely on this starting interval: an action that changes nothing
    // leaves it standing.
    animation.setInterval(AgentAnimation::LoadInterval);
    return animation;
}

// The eyes' x may run from 400 to 500 and y from 280 to 320. The tests' usual start (450, 300)
// lies in the middle, so a single 5-pixel step from there meets no limit.
const EyeWander::Limits Limits {500, 400, 320, 280}; // right, left, lower, upper

} // namespace

class tst_AgentAnimation : public QObject
{
    Q_OBJECT

private slots:
    void fromNeutral_data();
    void fromNeutral();
    void whileAnExpressionShows_data();
    void whileAnExpressionShows();
    void emptyExpressionStillCountsAsShown();
    void eyeStep_data();
    void eyeStep();
    void tickMovesTheEyes_data();
    void tickMovesTheEyes();
    void programGeneratorRepeatsItsSequence();
};

// Both edges of each expression band are tried. The bands widen by ten from picture 7 (1 .. 10) to
// picture 2 (151 .. 210), so an off-by-one in a comparison shows up as the neighbouring picture.
void tst_AgentAnimation::fromNeutral_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("face"); // picture number shown afterwards
    QTest::addColumn<int>("interval");
    QTest::newRow("0: neutral, 700") << 0 << 1 << 700;
    QTest::newRow("1: picture 7") << 1 << 7 << 400;
    QTest::newRow("10: picture 7") << 10 << 7 << 400;
    QTest::newRow("11: picture 6") << 11 << 6 << 400;
    QTest::newRow("30: picture 6") << 30 << 6 << 400;
    QTest::newRow("31: picture 5") << 31 << 5 << 400;
    QTest::newRow("60: picture 5") << 60 << 5 << 400;
    QTest::newRow("61: picture 4") << 61 << 4 << 400;
    QTest::newRow("100: picture 4") << 100 << 4 << 400;
    QTest::newRow("101: picture 3") << 101 << 3 << 400;
    QTest::newRow("150: picture 3") << 150 << 3 << 400;
    QTest::newRow("151: picture 2") << 151 << 2 << 400;
    QTest::newRow("210: picture 2") << 210 << 2 << 400;
    QTest::newRow("211: neutral, 400") << 211 << 1 << 400;
    QTest::newRow("500: neutral, 400") << 500 << 1 << 400;
    QTest::newRow("501: nothing at all") << 501 << 1 << 500;
    QTest::newRow("999: nothing at all") << 999 << 1 << 500;
    // A negative number belongs to no band and is not 0 either, so it gives the neutral face with
    // 400, not the 700 of a plain 0.
    QTest::newRow("-1: neutral, 400") << -1 << 1 << 400;
}

void tst_AgentAnimation::fromNeutral()
{
    QFETCH(int, action);
    QFETCH(int, face);
    QFETCH(int, interval);
    AgentAnimation animation = withFaces();
    int n = action;
    animation.changeAction(n);
    QCOMPARE(animation.currentFace(), 10 + face);
    QCOMPARE(animation.shownFace(), 10 + face);
    QCOMPARE(animation.interval(), interval);
    // From the neutral face the number must come back unchanged; tick decides on the eye movement
    // with it afterwards.
    QCOMPARE(n, action);
}

// Once an expression shows, the bands no longer count: 5 would bring picture 7 from neutral, but
// here it brings neutral, sets 700 and turns the number into 0.
void tst_AgentAnimation::whileAnExpressionShows_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("actionAfter");
    QTest::newRow("0: back to neutral") << 0 << 1 << 700 << 0;
    QTest::newRow("5: back to neutral, not picture 7") << 5 << 1 << 700 << 0;
    QTest::newRow("350: back to neutral") << 350 << 1 << 700 << 0;
    QTest::newRow("500: back to neutral") << 500 << 1 << 700 << 0;
    // The 400 is left over from the first action, since 501 touches neither face nor interval.
    QTest::newRow("501: expression stays") << 501 << 3 << 400 << 501;
}

void tst_AgentAnimation::whileAnExpressionShows()
{
    QFETCH(int, action);
    QFETCH(int, face);
    QFETCH(int, interval);
    QFETCH(int, actionAfter);
    AgentAnimation animation = withFaces();
    // 120 lies in the band 101 .. 150, so picture 3 with handle 13 is showing before the tested
    // action.
    int first = 120;
    animation.changeAction(first);
    QCOMPARE(animation.shownFace(), 13);
    int n = action;
    animation.changeAction(n);
    QCOMPARE(animation.shownFace(), 10 + face);
    QCOMPARE(animation.interval(), interval);
    QCOMPARE(n, actionAfter);
}

// An expression slot left empty shows nothing, and still counts as "not the
// neutral face": the next tick at or below 500 brings the neutral face back.
void tst_AgentAnimation::emptyExpressionStillCountsAsShown()
{
    AgentAnimation animation;
    // Picture 2 has the empty handle 0, and 200 falls into its band 151 .. 210.
    animation.setFaces({0, 11, 0, 13, 14, 15, 16, 17});
    int n = 200;
    animation.changeAction(n);
    QCOMPARE(animation.shownFace(), 0);
    n = 400;
    animation.changeAction(n);
    // The 0 proves that the expression branch ran: from the neutral face, 400 would have stayed
    // 400.
    QCOMPARE(n, 0);
    QCOMPARE(animation.shownFace(), 11);

    // With no agent at all every face is the empty one: nothing counts as an expression.
    AgentAnimation empty;
    empty.clearFaces();
    n = 200;
    empty.changeAction(n);
    // Here picture 2 and the neutral face are the same empty handle, so 20 is handled as from
    // neutral: it stays 20 and sets 400, where a showing expression would give 0 and 700.
    n = 20;
    empty.changeAction(n);
    QCOMPARE(n, 20);
    QCOMPARE(empty.interval(), 400);
}

void tst_AgentAnimation::eyeStep_data()
{
    QTest::addColumn<QPoint>("eyes");
    QTest::addColumn<int>("m");
    QTest::addColumn<QPoint>("home");
    QTest::addColumn<EyeWander::Limits>("limits");
    QTest::addColumn<QPoint>("after");
    const QPoint home(450, 300);
    QTest::newRow("m 0 stays") << QPoint(450, 300) << 0 << home << Limits << QPoint(450, 300);
    QTest::newRow("m 1 right") << QPoint(450, 300) << 1 << home << Limits << QPoint(455, 300);
    QTest::newRow("m 2 left") << QPoint(450, 300) << 2 << home << Limits << QPoint(445, 300);
    QTest::newRow("m 3 down") << QPoint(450, 300) << 3 << home << Limits << QPoint(450, 305);
    QTest::newRow("m 4 up") << QPoint(450, 300) << 4 << home << Limits << QPoint(450, 295);
    // Step 5 jumps the whole way home at once, here 40 pixels across and 10 down.
    QTest::newRow("m 5 home") << QPoint(410, 290) << 5 << home << Limits << home;
    // 498 + 5 would be 503; the step is cut at the limit, not dropped.
    QTest::newRow("right limit") << QPoint(498, 300) << 1 << home << Limits << QPoint(500, 300);
    QTest::newRow("left limit") << QPoint(402, 300) << 2 << home << Limits << QPoint(400, 300);
    QTest::newRow("lower limit") << QPoint(450, 318) << 3 << home << Limits << QPoint(450, 320);
    QTest::newRow("upper limit") << QPoint(450, 282) << 4 << home << Limits << QPoint(450, 280);
    // Clamping follows every step, even the one that does not move, so eyes placed outside are
    // pulled in at once.
    QTest::newRow("home outside, m 0 pulls in")
        << QPoint(900, 100) << 0 << QPoint(900, 100) << Limits << QPoint(500, 280);
    QTest::newRow("m 5 home outside, clamped")
        << QPoint(450, 300) << 5 << QPoint(0, 999) << Limits << QPoint(400, 320);
    // With right 300 and left 600, x goes 450, 300, 600. Likewise lower 100 and upper 200 take y
    // from 300 to 100 and then 200, so upper wins over lower.
    QTest::newRow("crossed limits: left wins over right")
        << QPoint(450, 300) << 0 << home << EyeWander::Limits {300, 600, 100, 200}
        << QPoint(600, 200);
}

void tst_AgentAnimation::eyeStep()
{
    QFETCH(QPoint, eyes);
    QFETCH(int, m);
    QFETCH(QPoint, home);
    QFETCH(EyeWander::Limits, limits);
    QFETCH(QPoint, after);
    QCOMPARE(EyeWander::step(eyes, m, home, limits), after);
}

void tst_AgentAnimation::tickMovesTheEyes_data()
{
    QTest::addColumn<bool>("expressionFirst");
    QTest::addColumn<bool>("wander");
    QTest::addColumn<QList<double>>("numbers");
    QTest::addColumn<QPoint>("eyes");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("taken");
    const auto a = &ScriptedRandom::action;
    const auto m = &ScriptedRandom::step;
    // The plan holds an eye step that must stay unused: below 300 no second number is drawn, so
    // taken is 1.
    QTest::newRow("299: eyes keep still")
        << false << true << QList<double> {a(299), m(1)} << QPoint(450, 300) << 1 << 1;
    QTest::newRow("300: eyes move")
        << false << true << QList<double> {a(300), m(1)} << QPoint(455, 300) << 1 << 2;
    QTest::newRow("999: eyes move, face stays")
        << false << true << QList<double> {a(999), m(4)} << QPoint(450, 295) << 1 << 2;
    // The number is rewritten to 0 before the eyes are considered, so 350 no longer reaches the
    // threshold of 300.
    QTest::newRow("350 while an expression shows: n becomes 0, eyes still")
        << true << true << QList<double> {a(350), m(1)} << QPoint(450, 300) << 1 << 1;
    QTest::newRow("600 while an expression shows: eyes move")
        << true << true << QList<double> {a(600), m(3)} << QPoint(450, 305) << 2 << 2;
    QTest::newRow("flag off: eyes never move")
        << false << false << QList<double> {a(800), m(1)} << QPoint(450, 300) << 1 << 1;
    QTest::newRow("210 from neutral: picture 2, eyes still")
        << false << true << QList<double> {a(210), m(1)} << QPoint(450, 300) << 2 << 1;
}

void tst_AgentAnimation::tickMovesTheEyes()
{
    QFETCH(bool, expressionFirst);
    QFETCH(bool, wander);
    QFETCH(QList<double>, numbers);
    QFETCH(QPoint, eyes);
    QFETCH(int, face);
    QFETCH(int, taken);
    AgentAnimation animation = withFaces();
    animation.setEyes(QPoint(450, 300), Limits);
    animation.setEyesPosition(QPoint(450, 300));
    animation.setEyesWander(wander);
    if (expressionFirst) {
        // 160 brings picture 2. It is passed in directly, so taken counts only what tick draws.
        int n = 160;
        animation.changeAction(n);
    }
    ScriptedRandom random;
    random.planned = numbers;
    animation.tick(random);
    QCOMPARE(animation.eyesPosition(), eyes);
    QCOMPARE(animation.shownFace(), 10 + face);
    // The count catches a number drawn and thrown away, which would shift the sequence for later
    // ticks without changing this position.
    QCOMPARE(random.taken, taken);
}

// One generator for the program, seeded the same way each run: two fresh ones agree.
void tst_AgentAnimation::programGeneratorRepeatsItsSequence()
{
    MersenneRandom first;
    MersenneRandom second;
    for (int i = 0; i < 100; ++i) {
        const double value = first.next();
        // The upper bound is exclusive because 1.0 scaled by 1000 would be action 1000, one past
        // the last.
        QVERIFY(value >= 0.0 && value < 1.0);
        QCOMPARE(second.next(), value);
    }
    // Its constructor installs it as the program's generator, and its destructor takes it out
    // again when the test ends.
    ScriptedRandom scripted;
    QCOMPARE(&RandomSource::program(), static_cast<RandomSource *>(&scripted));
}

QTEST_GUILESS_MAIN(tst_AgentAnimation)
#include "tst_agentanimation.moc"

/*
 * Paints mouths into images in memory and judges them by counting and locating pixels. Display
 * settings go through MouthStyle::fromSettings(), a phoneme goes through
 * MouthShapeTable::forPhoneme(), and MouthPainter::paint() draws the two together in render(). The
 * marked() settings give lips, inside, teeth and tongue strong colours that differ, so count() can
 * tell the parts apart, while paintedBox() and cornerLift() measure size and bend. One test checks
 * the decoding of the settings by itself, the others look at the finished picture.
 */
#include "MouthPainter.h"
#include "MouthShapeTable.h"
#include "MouthStyle.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

using Settings = MouthStyle::Settings;
// Lets Settings be used as a column type in the data tables and fetched again with QFETCH.
Q_DECLARE_METATYPE(Settings)

namespace {

// 15-bit colours, red in the lowest five bits.
constexpr qint16 Red = 31;
// Each channel is five bits wide with 31 as its maximum: green is 31 * 32 = 992, and blue is 31 *
// 1024 = 31744, which still fits a signed 16-bit value. Yellow sets the red and green bits
// together, 1023.
constexpr qint16 Green = 31 << 5;
constexpr qint16 Blue = 31 << 10;
constexpr qint16 Yellow = Red | Green;

// Lips blue, inside green, teeth yellow, tongue red: every part can be counted.
Settings marked(std::initializer_list<std::pair<int, qint16>> changes = {})
{
    // The order is lip colour, line width, largest opening, width, inside colour, tooth colour,
    // tongue colour, smile. A change is a pair of index and value, so {7, -100} asks for a full
    // frown.
    Settings s {Blue, 0, 0, 0, Green, Yellow, Red, 0};
    for (auto [index, value] : changes)
        s[size_t(index)] = value;
    return s;
}

// The rectangle may be smaller than the image, so paint that strays outside it stays visible to
// the checks.
QImage render(const Settings &settings, const QByteArray &phoneme, QSize size, QRect rect)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Starting fully transparent means that a pixel with any
    // alpha was painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    MouthPainter::paint(painter, QRectF(rect), MouthShapeTable::forPhoneme(phoneme),
        MouthStyle::fromSettings(settings));
    return image;
}

// Here the rectangle fills the whole image, so the image's edges are also the mouth's edges.
QImage render(const Settings &settings, const QByteArray &phoneme)
{
    return render(settings, phoneme, QSize(200, 100), QRect(0, 0, 200, 100));
}

int count(const QImage &image, QRgb colour)
{
    // Only fully opaque pixels count, and each channel may be off by at most 39. Pure blue thus
    // accepts a blue channel from 216 up, while softened edge pixels blended with a neighbouring
    // part mostly fall out.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 255 && qAbs(qRed(p) - qRed(colour)) < 40
                && qAbs(qGreen(p) - qGreen(colour)) < 40 && qAbs(qBlue(p) - qBlue(colour)) < 40)
                ++n;
        }
    }
    return n;
}

QRect paintedBox(const QImage &image)
{
    // Grows by one pixel at a time, starting from a null rectangle, so an image with nothing
    // painted gives an empty box. Even the faintest pixel counts.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Mean height of the painted pixels in a column, from the bottom: larger is higher.
double heightOfColumn(const QImage &image, int x)
{
    // Rows run downwards, so they are turned round: in an image 100 high, row 0 counts as 100 and
    // row 99 as 1. Pixels of half opacity or less are ignored, and a column without any others
    // gives 0.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(x, y)) > 128) {
            sum += image.height() - y;
            ++n;
        }
    }
    return n ? sum / n : 0;
}

// How far the corners of the mouth sit above its middle.
double cornerLift(const QImage &image)
{
    // The left corner stands for both. It is sampled two columns inside the box, since the
    // outermost column may hold nothing but faint edge pixels. For a box from 20 to 179 the
    // columns compared are 22 and 99. A positive result means that the corner is higher than the
    // middle, as in a smile.
    const QRect box = paintedBox(image);
    return heightOfColumn(image, box.left() + 2) - heightOfColumn(image, box.center().x());
}

using Measure = std::function<double(const QImage &)>;

} // namespace

// How the eight display settings and the shape of the moment come out on screen.
class tst_MouthPainting : public QObject
{
    Q_OBJECT

private slots:
    void settingsDecode_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<qint16>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("lip colour") << 0 << Red << "lips" << QVariant(QColor(255, 0, 0));
        // Five bits are stretched to eight: 16 * 255 / 31 is 131.6 and becomes 132, 8 gives 65.8
        // and becomes 66, and 31 reaches 255.
        QTest::newRow("lip colour, mixed")
            << 0 << qint16(16 | 8 << 5 | 31 << 10) << "lips" << QVariant(QColor(132, 66, 255));
        QTest::newRow("line width") << 1 << qint16(7) << "lineWidth" << QVariant(7);
        // Line widths are held between 1 and 24, so 500 comes out as 24 and -3 as 1.
        QTest::newRow("line width too wide") << 1 << qint16(500) << "lineWidth" << QVariant(24);
        QTest::newRow("line width negative") << 1 << qint16(-3) << "lineWidth" << QVariant(1);
        // Opening and width are given in percent: 50 becomes 0.5. An opening of 5 is raised to
        // 0.1, and a width of 150 is cut to 1.0.
        QTest::newRow("largest opening") << 2 << qint16(50) << "opening" << QVariant(0.5);
        QTest::newRow("largest opening too small") << 2 << qint16(5) << "opening" << QVariant(0.1);
        QTest::newRow("width") << 3 << qint16(60) << "width" << QVariant(0.6);
        QTest::newRow("width too large") << 3 << qint16(150) << "width" << QVariant(1.0);
        QTest::newRow("inside colour") << 4 << Green << "inside" << QVariant(QColor(0, 255, 0));
        QTest::newRow("tooth colour") << 5 << Yellow << "teeth" << QVariant(QColor(255, 255, 0));
        // A negative colour means that the part is not drawn, which the style expresses as an
        // invalid QColor. Both -1 and -5 have this effect.
        QTest::newRow("no teeth") << 5 << qint16(-1) << "teeth" << QVariant(QColor());
        QTest::newRow("tongue colour") << 6 << Blue << "tongue" << QVariant(QColor(0, 0, 255));
        QTest::newRow("no tongue") << 6 << qint16(-5) << "tongue" << QVariant(QColor());
        // The smile runs from -100 to 100 and becomes -1.0 to 1.0, with larger values held at the
        // end.
        QTest::newRow("frown") << 7 << qint16(-100) << "smile" << QVariant(-1.0);
        QTest::newRow("grin beyond the end") << 7 << qint16(400) << "smile" << QVariant(1.0);
    }

    void settingsDecode()
    {
        QFETCH(int, index);
        QFETCH(qint16, value);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);

        // The braces set all the values to zero, so the one under test is the only one given.
        Settings settings {};
        settings[size_t(index)] = value;
        const MouthStyle style = MouthStyle::fromSettings(settings);
        // Looking the fields up by name lets one table drive them all. The cast to double gives
        // fractions the same type as the expected values.
        const QMap<QString, QVariant> fields {
            {"lips", style.lips},
            {"lineWidth", style.lineWidth},
            {"opening", double(style.largestOpening)},
            {"width", double(style.width)},
            {"inside", style.inside},
            {"teeth", style.teeth},
            {"tongue", style.tongue},
            {"smile", double(style.smile)},
        };
        // A fraction that started as a float is not exact as a double, for example 0.6, so it is
        // compared with a small tolerance. Colours and whole numbers must match exactly.
        if (expected.typeId() == QMetaType::Double)
            QVERIFY(qAbs(fields[field].toDouble() - expected.toDouble()) < 1e-6);
        else
            QCOMPARE(fields[field], expected);

        // Every other setting keeps its default.
        const MouthStyle plain;
        if (field != "lips")
            QCOMPARE(style.lips, plain.lips);
        if (field != "smile")
            QCOMPARE(style.smile, plain.smile);
    }

    void partsShown_data()
    {
        QTest::addColumn<QByteArray>("phoneme");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("teeth");
        QTest::addColumn<bool>("tongue");

        QTest::newRow("resting: only the smile") << QByteArray("_") << false << false << false;
        QTest::newRow("m: lips together") << QByteArray("m") << false << false << false;
        QTest::newRow("a: all of it") << QByteArray("a") << true << true << true;
        QTest::newRow("e: open, teeth and tongue") << QByteArray("e") << true << true << true;
        QTest::newRow("oo: round, no teeth") << QByteArray("u:") << true << false << true;
    }

    void partsShown()
    {
        QFETCH(QByteArray, phoneme);
        QFETCH(bool, inside);
        QFETCH(bool, teeth);
        QFETCH(bool, tongue);

        const QImage image = render(marked(), phoneme);
        // The lips must show in all rows. For the other parts the flag is compared with "more than
        // 20 pixels", so a few stray pixels still count as not shown.
        QVERIFY(count(image, qRgb(0, 0, 255)) > 50);
        QCOMPARE(count(image, qRgb(0, 255, 0)) > 20, inside);
        QCOMPARE(count(image, qRgb(255, 255, 0)) > 20, teeth);
        QCOMPARE(count(image, qRgb(255, 0, 0)) > 20, tongue);
    }

    // The face must show around the mouth: nothing is painted at the rectangle's
    // edges, and most of it stays clear.
    void paintsOnlyTheMouth_data()
    {
        QTest::addColumn<QByteArray>("phoneme");
        QTest::addColumn<Settings>("settings");
        QTest::newRow("resting") << QByteArray("_") << marked();
        QTest::newRow("wide open") << QByteArray("a") << marked();
        // 24 is the widest line the style accepts, and 100 percent is the limit for opening and
        // width, so this is the largest mouth that can be asked for.
        QTest::newRow("wide open, full size, thick lines")
            << QByteArray("a") << marked({{1, 24}, {2, 100}, {3, 100}});
        QTest::newRow("spread") << QByteArray("i:") << marked({{3, 100}});
    }

    void paintsOnlyTheMouth()
    {
        QFETCH(QByteArray, phoneme);
        QFETCH(Settings, settings);

        const QImage image = render(settings, phoneme);
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(qAlpha(image.pixel(x, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(x, image.height() - 1)), 0);
        }
        for (int y = 0; y < image.height(); ++y) {
            QCOMPARE(qAlpha(image.pixel(0, y)), 0);
            QCOMPARE(qAlpha(image.pixel(image.width() - 1, y)), 0);
        }
        const QRect box = paintedBox(image);
        QVERIFY(!box.isEmpty());
        // The bounding box is measured, not the painted area, so in the 200 by 100 image it has to
        // stay below 16000 of 20000 pixels.
        QVERIFY(box.width() * box.height() < image.width() * image.height() * 0.8);
    }

    // Each setting must change the drawing the way its description says.
    void settingsChangeTheDrawing_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QByteArray>("phoneme");
        QTest::addColumn<Measure>("measure");
        QTest::addColumn<int>("direction"); // versus the marked defaults: -1 less, +1 more, 0 none

        // The type is spelled out because a test row must hold exactly the column's type; a bare
        // lambda would not match Measure.
        const Measure width = [](const QImage &i) { return paintedBox(i).width(); };
        const Measure height = [](const QImage &i) { return paintedBox(i).height(); };
        const Measure lips = [](const QImage &i) { return count(i, qRgb(0, 0, 255)); };
        const Measure teeth = [](const QImage &i) { return count(i, qRgb(255, 255, 0)); };
        const Measure tongue = [](const QImage &i) { return count(i, qRgb(255, 0, 0)); };

        QTest::newRow("narrow") << marked({{3, 40}}) << QByteArray("a") << width << -1;
        QTest::newRow("small opening") << marked({{2, 30}}) << QByteArray("a") << height << -1;
        QTest::newRow("thick lips") << marked({{1, 12}}) << QByteArray("_") << lips << +1;
        QTest::newRow("thin lips") << marked({{1, 1}}) << QByteArray("a") << lips << -1;
        // A direction of 0 does not mean "unchanged": settingsChangeTheDrawing() then demands that
        // the measure itself is zero, so not one pixel of the part may be left.
        QTest::newRow("no teeth") << marked({{5, -1}}) << QByteArray("a") << teeth << 0;
        QTest::newRow("no tongue") << marked({{6, -1}}) << QByteArray("a") << tongue << 0;
        QTest::newRow("broad grin lifts the corners")
            << marked({{7, 100}}) << QByteArray("_") << Measure(cornerLift) << +1;
        QTest::newRow("frown drops the corners")
            << marked({{7, -100}}) << QByteArray("_") << Measure(cornerLift) << -1;
    }

    void settingsChangeTheDrawing()
    {
        QFETCH(Settings, settings);
        QFETCH(QByteArray, phoneme);
        QFETCH(Measure, measure);
        QFETCH(int, direction);

        // The baseline uses the same phoneme as the changed picture, so any difference comes from
        // the settings alone.
        const double plain = measure(render(marked(), phoneme));
        const double changed = measure(render(settings, phoneme));
        if (direction < 0)
            QVERIFY2(changed < plain, qPrintable(QString("%1 vs %2").arg(changed).arg(plain)));
        else if (direction > 0)
            QVERIFY2(changed > plain, qPrintable(QString("%1 vs %2").arg(changed).arg(plain)));
        else
            QCOMPARE(changed, 0.0);
    }

    void smileAndFrownPointOpposite()
    {
        // With the smile setting at 0 the resting mouth must already curve upwards, so the default
        // is a slight smile and not a straight line.
        QVERIFY(cornerLift(render(marked(), "_")) > 0);
        QVERIFY(cornerLift(render(marked({{7, -100}}), "_")) < 0);
    }

    // Agent files may give any rectangle: tiny, thin or huge, the mouth stays inside it.
    void staysInsideAnyRectangle_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("empty") << QRect(50, 50, 0, 0);
        QTest::newRow("one pixel") << QRect(50, 50, 1, 1);
        QTest::newRow("tiny") << QRect(50, 50, 5, 5);
        QTest::newRow("thin and tall") << QRect(100, 10, 6, 280);
        QTest::newRow("wide and flat") << QRect(10, 100, 280, 6);
        QTest::newRow("large") << QRect(20, 20, 260, 260);
    }

    void staysInsideAnyRectangle()
    {
        QFETCH(QRect, rect);
        for (const QByteArray &phoneme : {QByteArray("_"), QByteArray("a"), QByteArray("u:")}) {
            // The heaviest lines, the largest size and a full grin together push hardest against
            // the rectangle. The 300 by 300 image leaves a margin around all the rectangles, where
            // overflow would show.
            const QImage image = render(
                marked({{1, 24}, {2, 100}, {3, 100}, {7, 100}}), phoneme, QSize(300, 300), rect);
            const QRect box = paintedBox(image);
            // Painting nothing is accepted, which is what the row with the empty rectangle needs.
            QVERIFY2(box.isEmpty() || rect.contains(box), phoneme.constData());
        }
    }
};

// Painting shapes into a QImage needs no window system, so the test runs without a GUI application
// object.
QTEST_GUILESS_MAIN(tst_MouthPainting)
#include "tst_mouthpainting.moc"

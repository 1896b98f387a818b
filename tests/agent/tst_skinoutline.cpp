// The outline scan: which pixels of a skin belong to the window.
#include "SkinOutline.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QRgb Key = qRgb(255, 0, 255);
const QRgb Ink = qRgb(20, 90, 160);

// Rows of '.' (the key colour) and '#' (anything else) as a skin.
QImage sketch(const QStringList &rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x] == u'.' ? Key : Ink);
    return image;
}

// The outline the slow way: one rectangle per pixel unlike the top-left one.
QRegion pixelByPixel(const QImage &skin)
{
    QRegion region;
    const QRgb key = skin.pixel(0, 0);
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x)
            if (skin.pixel(x, y) != key)
                region += QRect(x, y, 1, 1);
    return region;
}

bool sameArea(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty();
}

} // namespace

class tst_SkinOutline : public QObject
{
    Q_OBJECT

private slots:
    void outline_data();
    void outline();
    void agreesWithPixelByPixel_data();
    void agreesWithPixelByPixel();
    void transparentPixelsMatchWhateverTheirColour();
    void emptySkinHasNoOutline();
};

void tst_SkinOutline::outline_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::newRow("all transparent: no outline") << QStringList {"....", "...."} << QList<QRect> {};
    QTest::newRow("one-pixel gap: two rectangles")
        << QStringList {"..##.###."} << QList<QRect> {QRect(2, 0, 2, 1), QRect(5, 0, 3, 1)};
    QTest::newRow("run reaching the right edge")
        << QStringList {"...###"} << QList<QRect> {QRect(3, 0, 3, 1)};
    QTest::newRow("only the top-left pixel transparent") << QStringList {
        ".###", "####", "####"} << QList<QRect> {QRect(1, 0, 3, 1), QRect(0, 1, 4, 2)};
    QTest::newRow("run starting a row") << QStringList {"....", "##..", "...#"}
                                        << QList<QRect> {QRect(0, 1, 2, 1), QRect(3, 2, 1, 1)};
    QTest::newRow("equal rows share a band") << QStringList {"......", ".#..#.", ".#..#.",
        ".####."} << QList<QRect> {QRect(1, 1, 1, 2), QRect(4, 1, 1, 2), QRect(1, 3, 4, 1)};
}

// The rectangles, exactly: QRegion keeps them as given, so a wrong band or an
// abutting pair would show here and in the mask the window gets.
void tst_SkinOutline::outline()
{
    QFETCH(QStringList, rows);
    QFETCH(QList<QRect>, rects);
    const QRegion region = SkinOutline::region(sketch(rows));
    QCOMPARE(QList<QRect>(region.begin(), region.end()), rects);
    QVERIFY(sameArea(region, pixelByPixel(sketch(rows))));
    // The count that bounds an agent's outline is the count the window gets.
    QCOMPARE(SkinOutline::rectangleCount(sketch(rows)), rects.size());
}

void tst_SkinOutline::agreesWithPixelByPixel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("percentInk");
    // Widths around the 16-pixel and 64-pixel steps the scan takes.
    QTest::newRow("15 wide") << 15 << 9 << 50;
    QTest::newRow("16 wide") << 16 << 9 << 50;
    QTest::newRow("63 wide") << 63 << 7 << 50;
    QTest::newRow("64 wide") << 64 << 7 << 70;
    QTest::newRow("65 wide") << 65 << 7 << 30;
    QTest::newRow("130 wide, mostly ink") << 130 << 12 << 95;
    QTest::newRow("200 wide, sparse") << 200 << 12 << 5;
}

void tst_SkinOutline::agreesWithPixelByPixel()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, percentInk);
    QRandomGenerator random(quint32(width * 1000 + height));
    QImage skin(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            skin.setPixel(x, y, int(random.bounded(100)) < percentInk ? Ink : Key);
    skin.setPixel(0, 0, Key);
    // Runs that cross the 64-pixel step in both directions.
    if (width > 66) {
        for (int x = 60; x < 67; ++x)
            skin.setPixel(x, 1, Ink);
        skin.setPixel(63, 2, Key);
        skin.setPixel(64, 2, Key);
    }
    const QRegion region = SkinOutline::region(skin);
    QVERIFY(sameArea(region, pixelByPixel(skin)));
    QCOMPARE(SkinOutline::rectangleCount(skin), region.rectCount());
}

// A skin with an alpha channel: every fully transparent pixel is the key, whatever
// colour it carries, and a half-transparent one is not.
void tst_SkinOutline::transparentPixelsMatchWhateverTheirColour()
{
    QImage skin(4, 1, QImage::Format_ARGB32);
    skin.setPixel(0, 0, qRgba(0, 0, 0, 0));
    skin.setPixel(1, 0, qRgba(255, 255, 255, 0));
    skin.setPixel(2, 0, qRgba(0, 0, 0, 128));
    skin.setPixel(3, 0, qRgba(0, 0, 0, 255));
    const QRegion region = SkinOutline::region(skin);
    QCOMPARE(QList<QRect>(region.begin(), region.end()), QList<QRect> {QRect(2, 0, 2, 1)});
}

void tst_SkinOutline::emptySkinHasNoOutline()
{
    QVERIFY(SkinOutline::region(QImage()).isEmpty());
    QCOMPARE(SkinOutline::rectangleCount(QImage()), 0);
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({Key, Ink});
    indexed.fill(0);
    indexed.setPixel(2, 1, 1);
    const QRegion region = SkinOutline::region(indexed);
    QCOMPARE(QList<QRect>(region.begin(), region.end()), QList<QRect> {QRect(2, 1, 1, 1)});
}

QTEST_GUILESS_MAIN(tst_SkinOutline)
#include "tst_skinoutline.moc"

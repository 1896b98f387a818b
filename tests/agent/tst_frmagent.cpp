// The agent window: loading an agent file, its shape, reset, animation ticks,
// speech, and what damaged files report.
#include "AgentFixture.h"
#include "AgentTempFile.h"
#include "AgentWindow.h"
#include "AppFolder.h"
#include "FixtureFile.h"
#include "FrmAgent.h"
#include "ScriptedRandom.h"
#include "SkinOutline.h"
#include "SpeechControl.h"
#include "TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <memory>

namespace {

// One pixel is enough to tell which picture is shown, since the fixture's faces are plain areas of
// distinct colours. The overload below reads the same pixel from the encoded bytes, so a label can
// be compared with the file's picture.
QRgb centreOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

QRgb centreOf(const QByteArray &png)
{
    QImage image;
    image.loadFromData(png);
    return image.pixel(image.width() / 2, image.height() / 2);
}

// CRC-32 as PNG chunks carry it.
quint32 pngCrc(const char *data, int size)
{
    // The register starts as all ones and is inverted at the end, as the PNG format asks; without
    // both, a decoder would refuse the chunk.
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        // The mask 0u - (crc & 1u) is all ones when the lowest bit is set and zero when not, so
        // the polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

// Drives real agent windows with files built by AgentFixture. Tests write their file into a
// temporary application folder, load it by bare name, then check the window's public controls.
// Some use a window of their own, others the one AgentWindow shares with the program; cleanup()
// drops both kinds, so no agent, timer or speech carries over to the next test.
class tst_FrmAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void formLoadParksPastTheScreen();
    void loadShapesAndPlacesTheWindow();
    void skinOfOneColourGivesNoOutline();
    void startNewForgetsTheAgent();
    void secondLoadLeavesItsEyesInTheTemporaryFile();
    void ignoredBytesNeverMatter();
    void eyesWanderFlag_data();
    void eyesWanderFlag();
    void oneBytePictureStaysEmpty();
    void damagedFile_data();
    void damagedFile();
    void timerSwapsFacesAndMovesEyes();
    void changeActionShowsTheExpression();
    void speakTextNeedsAVisibleAgent();
    void voiceReachesTheWindowThatExistsNow();
    void hostAdoptsTheWindow();

private:
    // Returns the bare name and not the path, because LoadAgent() looks for it in the application
    // folder, which initTestCase() points at m_app.
    QString write(const AgentFixture &agent, const QString &name)
    {
        agent.write(m_app.path(), name);
        return name;
    }

    QTemporaryDir m_app;
    QTemporaryDir m_cache;
    std::unique_ptr<FrmAgent> m_window;
};

void tst_FrmAgent::initTestCase()
{
    // Set before the first question about the temporary file's path, so that the eyes picture is
    // written under m_cache and not in the cache of whoever runs the tests. The check at the end
    // proves that it took effect.
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
    AppFolder::setPathForTesting(m_app.path());
    QVERIFY(AgentTempFile::path().startsWith(m_cache.path()));
}

void tst_FrmAgent::cleanup()
{
    // Runs after a failed test too, so a check that stops halfway does not leave a window behind
    // for the next one.
    m_window.reset();
    AgentWindow::unload();
}

void tst_FrmAgent::formLoadParksPastTheScreen()
{
    FrmAgent window;
    QVERIFY(window.isHidden());
    QVERIFY(!window.Timer1->isActive());
    // Measured against the whole virtual desktop, so the window is also past a second screen
    // standing to the right of the primary one.
    QVERIFY(window.x() > QGuiApplication::primaryScreen()->virtualGeometry().right());
}

void tst_FrmAgent::loadShapesAndPlacesTheWindow()
{
    const AgentFixture agent = AgentFixture::small();
    m_window = std::make_unique<FrmAgent>();
    QString error;
    QVERIFY2(m_window->LoadAgent(write(agent, "Small.Agent"), &error), qPrintable(error));

    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->size(), QSize(100, 80));
    // At 15 twips to the pixel the skin's 100 x 80 pixels make 1500 x 1200.
    QCOMPARE(m_window->sizeTwips(), QSize(1500, 1200));
    const QRegion outline = SkinOutline::region(AgentFixture::smallSkin());
    QVERIFY(!outline.isEmpty());
    // The exclusive-or of two regions is empty only when they cover the same pixels, however each
    // is cut into rectangles. The check before it keeps two empty regions from passing as a match.
    QVERIFY(m_window->mask().xored(outline).isEmpty());
    QVERIFY(!m_window->mask().contains(QPoint(0, 0)));

    // Twips from the header, 15 to the pixel.
    QCOMPARE(m_window->Face->pos(), QPoint(20, 10));
    QCOMPARE(m_window->Eyes->pos(), QPoint(30, 20));
    QCOMPARE(m_window->Mouth->geometry(), QRect(40, 50, 20, 10));
    // The same place as the label's (30, 20) pixels: 30 * 15 = 450 and 20 * 15 = 300.
    QCOMPARE(m_window->eyesTwips(), QPoint(450, 300));
    // These are header records 11 to 18: mouth setting k stands in record 10 + k.
    const std::array<qint16, 8> settings {-20, -10, 0, 10, 20, 30, 40, 50};
    QCOMPARE(m_window->Mouth->mouthSettings(), settings);
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(m_window->position(r), agent.record(r));

    QCOMPARE(m_window->shownFace(), 1);
    QCOMPARE(centreOf(m_window->Face->pixmap()), centreOf(agent.pictures[1]));
    QCOMPARE(centreOf(m_window->Eyes->pixmap()), centreOf(agent.pictures[9]));
    // Picture1 keeps the skin's picture at full size although the label itself is not shown.
    QCOMPARE(m_window->Picture1->pixmap().size(), QSize(100, 80));
    QVERIFY(m_window->Picture1->isHidden());
    for (int k = 1; k <= 9; ++k)
        QVERIFY2(!m_window->picture(k).isNull(), qPrintable(QString::number(k)));

    QVERIFY(m_window->Timer1->isActive());
    QCOMPARE(m_window->Timer1->interval(), 500);
}

// With no pixel unlike the top-left one there is no outline: the whole rectangle shows.
void tst_FrmAgent::skinOfOneColourGivesNoOutline()
{
    AgentFixture agent = AgentFixture::small();
    // Picture 8 is the skin. Its 60 x 40 pixels give the 900 x 600 twips checked below, which also
    // shows that the window's size follows the skin.
    agent.pictures[8] = AgentFixture::png(AgentFixture::filled(60, 40, Qt::darkGreen));
    m_window = std::make_unique<FrmAgent>();
    QString error;
    QVERIFY2(m_window->LoadAgent(write(agent, "Plain.Agent"), &error), qPrintable(error));
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->sizeTwips(), QSize(900, 600));
    // A widget with no mask set reports an empty region, so empty here means that nothing is cut
    // away, not that nothing shows.
    QVERIFY(m_window->mask().isEmpty());
}

void tst_FrmAgent::startNewForgetsTheAgent()
{
    m_window = std::make_unique<FrmAgent>();
    QVERIFY(m_window->LoadAgent(write(AgentFixture::small(), "Small.Agent")));
    // Speech is started and checked first; otherwise its absence after StartNew() would prove
    // nothing.
    m_window->Mouth->speak(QStringLiteral("Hello there"));
    QVERIFY(m_window->Mouth->isSpeaking());

    m_window->StartNew();
    QVERIFY(m_window->isHidden());
    QVERIFY(!m_window->Timer1->isActive());
    QVERIFY(!m_window->Mouth->isSpeaking());
    for (int k = 1; k <= 9; ++k)
        QVERIFY(m_window->picture(k).isNull());
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(m_window->position(r), 0);
    QVERIFY(m_window->Face->pixmap().isNull());
    QVERIFY(m_window->Eyes->pixmap().isNull());
    QVERIFY(m_window->Picture1->pixmap().isNull());
    QCOMPARE(m_window->shownFace(), 0);
    QVERIFY(m_window->animation().eyesWander()); // kept until the next load reads it
}

void tst_FrmAgent::secondLoadLeavesItsEyesInTheTemporaryFile()
{
    AgentFixture first = AgentFixture::small();
    AgentFixture second = AgentFixture::small();
    // A size and colour of their own make these eyes differ from the first agent's, so a temporary
    // file left over from the first load cannot pass for the second.
    second.pictures[9] = AgentFixture::png(AgentFixture::filled(24, 12, Qt::darkCyan));
    m_window = std::make_unique<FrmAgent>();
    QVERIFY(m_window->LoadAgent(write(first, "First.Agent")));
    QCOMPARE(readFixtureFile(AgentTempFile::path()), first.pictures[9]);
    QVERIFY(m_window->LoadAgent(write(second, "Second.Agent")));
    QCOMPARE(readFixtureFile(AgentTempFile::path()), second.pictures[9]);
    QCOMPARE(m_window->Eyes->size(), QSize(24, 12));
}

// Bytes 2 .. 128 of every record are filler: noise there loads the same agent.
void tst_FrmAgent::ignoredBytesNeverMatter()
{
    AgentFixture clean = AgentFixture::small();
    AgentFixture noisy = clean;
    noisy.noise = 20240611;
    // Guards the test itself: if the noise did not reach the file, the comparisons below would
    // hold for two identical files.
    QVERIFY(clean.fileBytes() != noisy.fileBytes());

    // Both windows live side by side, as their pictures and masks are compared directly.
    FrmAgent a;
    FrmAgent b;
    QString error;
    QVERIFY2(a.LoadAgent(write(clean, "Clean.Agent"), &error), qPrintable(error));
    QVERIFY2(b.LoadAgent(write(noisy, "Noisy.Agent"), &error), qPrintable(error));
    for (int k = 1; k <= 9; ++k)
        QCOMPARE(a.picture(k), b.picture(k));
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(a.position(r), b.position(r));
    QCOMPARE(a.Mouth->mouthSettings(), b.Mouth->mouthSettings());
    QCOMPARE(a.animation().eyesWander(), b.animation().eyesWander());
    QVERIFY(a.mask().xored(b.mask()).isEmpty());
}

void tst_FrmAgent::eyesWanderFlag_data()
{
    QTest::addColumn<qint32>("flag");
    QTest::addColumn<bool>("wander");
    QTest::newRow("1 wanders") << 1 << true;
    QTest::newRow("2 keeps still") << 2 << false;
    // Not zero, yet still no wandering: only the value 1 counts as yes, so the flag cannot be read
    // as a plain truth value.
    QTest::newRow("-1 keeps still") << -1 << false;
    QTest::newRow("0 keeps still") << 0 << false;
}

void tst_FrmAgent::eyesWanderFlag()
{
    QFETCH(qint32, flag);
    QFETCH(bool, wander);
    AgentFixture agent = AgentFixture::small();
    agent.record(30) = flag;
    m_window = std::make_unique<FrmAgent>();
    QVERIFY(m_window->LoadAgent(write(agent, "Flag.Agent")));
    QCOMPARE(m_window->animation().eyesWander(), wander);
}

// A picture whose end is the previous end + 1 is a one-byte range: not extracted.
void tst_FrmAgent::oneBytePictureStaysEmpty()
{
    AgentFixture agent = AgentFixture::small();
    // The byte is no picture either. Were it extracted, the load would fail as it does for the
    // unreadable picture in damagedFile_data().
    agent.pictures[3] = QByteArray("X");
    m_window = std::make_unique<FrmAgent>();
    QString error;
    QVERIFY2(m_window->LoadAgent(write(agent, "Gap.Agent"), &error), qPrintable(error));
    QVERIFY(m_window->picture(3).isNull());
    // The neighbours must still load, since the ranges on both sides of the gap are worked out
    // from the same end positions.
    QVERIFY(!m_window->picture(2).isNull());
    QVERIFY(!m_window->picture(4).isNull());
}

void tst_FrmAgent::damagedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // the file; empty: no file at all
    QTest::addColumn<QString>("fault");

    // Starts from an intact agent for every row, so a row fails only for the damage it names.
    const auto file = [](const std::function<void(AgentFixture &)> &damage) {
        AgentFixture agent = AgentFixture::small();
        damage(agent);
        return agent.fileBytes();
    };
    // Writes the end positions out in full so that a row can then spoil one of them. The running
    // total starts at 4000: pictures of 100 and 80 bytes would give 4100 in record 21 and 4180 in
    // record 22. Without keepPictureEnds, fileBytes() would work the ends out again and undo the
    // damage.
    const auto endsFixed = [](AgentFixture &agent) {
        qint32 end = 4000;
        for (int k = 1; k <= 9; ++k)
            agent.record(20 + k) = end += qint32(agent.pictures[k].size());
        agent.keepPictureEnds = true;
    };

    // A null array means that no file is written, while QByteArray("") in the next row is empty
    // but not null and makes a file of no bytes. damagedFile() tells them apart with isNull().
    QTest::newRow("missing file") << "Missing.Agent" << QByteArray() << "does not exist";
    QTest::newRow("empty file") << "Empty.Agent" << QByteArray("") << "too short";
    // With one data byte in each 128-byte record this file carries 3000 data bytes: whole records,
    // but too few of them.
    QTest::newRow("shorter than a header")
        << "Short.Agent" << QByteArray(3000 * 128, '\0') << "too short";
    // Only the last picture's end is moved, so the ranges before it stay in order and picture 9 is
    // the one to be named.
    QTest::newRow("header range past the end") << "Past.Agent" << file([&](AgentFixture &a) {
        endsFixed(a);
        a.record(29) += 5000;
    }) << "picture 9 (eyes) ends at data byte";
    QTest::newRow("absurd end position") << "Absurd.Agent" << file([&](AgentFixture &a) {
        endsFixed(a);
        a.record(22) = 2147483647;
    }) << "picture 2 (expression face) ends at data byte 2147483647";
    QTest::newRow("negative end position") << "Negative.Agent" << file([&](AgentFixture &a) {
        endsFixed(a);
        a.record(25) = -7;
    }) << "picture 5 (expression face) ends at -7";
    // The end positions are filled in from the new size here, so the ranges are right and the
    // fault lies in the contents alone.
    QTest::newRow("picture no loader recognises") << "Text.Agent" << file([](AgentFixture &a) {
        a.pictures[4] = "This is not a picture, only words.";
    }) << "picture 4 (expression face) holds no picture";
    // Sixty bytes still hold the PNG signature and its header chunk, 8 + 25 = 33 bytes, so the
    // format is recognised and it is the decoding that fails.
    QTest::newRow("picture cut short")
        << "Cut.Agent" << file([](AgentFixture &a) { a.pictures[8] = a.pictures[8].left(60); })
        << "picture 8 (skin) cannot be decoded as PNG";
    QTest::newRow("picture claiming a huge size") << "Huge.Agent" << file([](AgentFixture &a) {
        // A PNG header that promises 30000 x 30000 pixels.
        QByteArray png = a.pictures[1];
        // The signature takes 8 bytes and the chunk's length and type 4 each, so the width stands
        // at 16 and the height at 20, both with the high byte first.
        qToBigEndian<quint32>(30000, png.data() + 16);
        qToBigEndian<quint32>(30000, png.data() + 20);
        // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12,
        // and is stored right behind them at 12 + 17 = 29. It has to match, or the header could be
        // refused as corrupt before its size is looked at.
        qToBigEndian<quint32>(pngCrc(png.constData() + 12, 17), png.data() + 29);
        a.pictures[1] = png;
    }) << "picture 1 (neutral face) is a picture of 30000 x 30000 pixels";
    QTest::newRow("top-down bitmap claiming a huge height")
        << "Tall.Agent" << file([](AgentFixture &a) {
               // 62 bytes that would decode to 2 x 16777215 pixels: 128 MB.
               QByteArray bmp;
               QBuffer buffer(&bmp);
               buffer.open(QIODevice::WriteOnly);
               AgentFixture::filled(2, 1, Qt::white).save(&buffer, "BMP");
               // The height stands 8 bytes into the information header, which follows a file
               // header of 14: 14 + 8 = 22. A negative height marks rows stored from the top down,
               // so the message must give it without its sign.
               qToLittleEndian<qint32>(-16777215, bmp.data() + 22);
               a.pictures[9] = bmp;
           })
        << "picture 9 (eyes) is a picture of 2 x 16777215 pixels";
    // The settings are held as 16-bit numbers, whose largest is 32767; a plain narrowing of 40000
    // would give -25536.
    QTest::newRow("mouth setting above 16 bits")
        << "Loud.Agent" << file([](AgentFixture &a) { a.record(13) = 40000; })
        << "mouth setting 3 (header record 13) is 40000";
    // One below the smallest 16-bit number, -32768, so this row tests the very edge of the range.
    QTest::newRow("mouth setting below 16 bits")
        << "Quiet.Agent" << file([](AgentFixture &a) { a.record(18) = -32769; })
        << "mouth setting 8 (header record 18) is -32769";
    // Positions that would overflow while the mouth is placed or the eyes wander.
    QTest::newRow("mouth left past any window")
        << "Far.Agent" << file([](AgentFixture &a) { a.record(7) = 0x7FFFFFFF; })
        << "header record 7 (mouth left) is 2147483647, outside -61440 .. 61440";
    // The limit of 61440 twips is 4096 pixels at 15 twips to the pixel.
    QTest::newRow("mouth top past any window")
        << "Low.Agent" << file([](AgentFixture &a) { a.record(8) = 0x7FFFFFFF; })
        << "header record 8 (mouth top) is 2147483647";
    QTest::newRow("mouth width past any window")
        << "Wide.Agent" << file([](AgentFixture &a) { a.record(9) = 0x7FFFFFFF; })
        << "header record 9 (mouth width) is 2147483647, outside 0 .. 61440";
    // Sizes start at 0 while positions may be negative, so -1 is refused here although it would do
    // for the mouth's left or top.
    QTest::newRow("negative mouth height")
        << "Flat.Agent" << file([](AgentFixture &a) { a.record(10) = -1; })
        << "header record 10 (mouth height) is -1, outside 0 .. 61440";
    QTest::newRow("eyes home past any window")
        << "Stare.Agent" << file([](AgentFixture &a) { a.record(1) = 0x7FFFFFFF; })
        << "header record 1 (eyes home left) is 2147483647";
    // Both the home and its limit are out of range; the message names record 1, the earlier of the
    // two. The next row spoils record 3 alone, so that its own check is seen to work.
    QTest::newRow("eyes limit past any window") << "Roam.Agent" << file([](AgentFixture &a) {
        a.record(1) = 0x7FFFFFFF;
        a.record(3) = 0x7FFFFFFF;
    }) << "header record 1 (eyes home left)";
    QTest::newRow("eyes right limit alone")
        << "Limit.Agent" << file([](AgentFixture &a) { a.record(3) = 0x7FFFFFFF; })
        << "header record 3 (eyes right limit) is 2147483647";
    // One twip beyond the lower limit of -61440.
    QTest::newRow("face top below any window")
        << "Sunk.Agent" << file([](AgentFixture &a) { a.record(20) = -61441; })
        << "header record 20 (face top) is -61441";
    // A one-pixel checkerboard: one rectangle per pixel, too many for X to take.
    QTest::newRow("skin with an outline too fine") << "Checked.Agent" << file([](AgentFixture &a) {
        // Half of the 2100 * 2100 pixels differ from the top-left one, which makes 2205000. No two
        // of them touch along a row, so they cannot be joined into longer rectangles.
        QImage skin(2100, 2100, QImage::Format_RGB32);
        for (int y = 0; y < skin.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(skin.scanLine(y));
            for (int x = 0; x < skin.width(); ++x)
                row[x] = (x + y) % 2 ? qRgb(20, 90, 160) : qRgb(255, 0, 255);
        }
        a.pictures[8] = AgentFixture::png(skin);
    }) << "picture 8 (skin) gives an outline of 2205000 rectangles, more than 1000000";
}

// Each fault is named with its file; the window stays hidden and empty.
void tst_FrmAgent::damagedFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    // Clears away a file of the same name, so that the row for a missing file really finds none.
    QFile::remove(m_app.filePath(name));
    if (!bytes.isNull()) {
        QFile file(m_app.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    m_window = std::make_unique<FrmAgent>();
    // A good agent comes first, so the hidden window and empty pictures checked below show that
    // the failed load cleared them, not that they were never filled.
    QVERIFY(m_window->LoadAgent(write(AgentFixture::small(), "Good.Agent")));

    QString error;
    QVERIFY(!m_window->LoadAgent(name, &error));
    QVERIFY2(error.contains(m_app.filePath(name)), qPrintable(error));
    QVERIFY2(error.contains(fault), qPrintable(error));
    QVERIFY(m_window->isHidden());
    QVERIFY(!m_window->Timer1->isActive());
    QVERIFY(m_window->picture(8).isNull());
    // The same window takes a good file again, so a failed load leaves nothing behind that blocks
    // the next one.
    QVERIFY(m_window->LoadAgent(QStringLiteral("Good.Agent"), &error));
}

// The real timer, with planned numbers: 160 brings picture 2 for 400 ms, then
// 420 brings the neutral face back for 700 ms, then 800 with step 1 moves the eyes.
void tst_FrmAgent::timerSwapsFacesAndMovesEyes()
{
    // Installed before the load, because loading starts the timer and the first tick already draws
    // a number.
    ScriptedRandom random;
    // Each value lies in the middle of its step, so rounding cannot tip it into the one below:
    // action(160) is 0.1605 and step(1) is 1.5 / 6 = 0.25. The third tick takes two numbers, the
    // action and then the eye step.
    random.planned = {ScriptedRandom::action(160), ScriptedRandom::action(420),
        ScriptedRandom::action(800), ScriptedRandom::step(1)};
    const AgentFixture agent = AgentFixture::small();
    m_window = std::make_unique<FrmAgent>();
    QVERIFY(m_window->LoadAgent(write(agent, "Small.Agent")));

    // Waits in the event loop for the real timer. The ticks come about 500, 900 and 1600 ms after
    // the load, the interval set by one tick being the wait for the next.
    QTRY_COMPARE(m_window->shownFace(), 2);
    QCOMPARE(centreOf(m_window->Face->pixmap()), centreOf(agent.pictures[2]));
    QCOMPARE(m_window->Timer1->interval(), 400);
    QTRY_COMPARE(m_window->shownFace(), 1);
    QCOMPARE(m_window->Timer1->interval(), 700);
    // Checked before the third tick is due: swapping faces must leave the eyes at home.
    QCOMPARE(m_window->eyesTwips(), QPoint(450, 300));
    // The step is 5 twips, a third of a pixel, so it is read in twips; the label's position in
    // pixels need not show it.
    QTRY_COMPARE(m_window->eyesTwips(), QPoint(455, 300));
    QCOMPARE(m_window->Timer1->interval(), 700);
}

void tst_FrmAgent::changeActionShowsTheExpression()
{
    const AgentFixture agent = AgentFixture::small();
    m_window = std::make_unique<FrmAgent>();
    QVERIFY(m_window->LoadAgent(write(agent, "Small.Agent")));
    // A variable and not a plain number, since ChangeAction() can write to its argument: 10 comes
    // back as 0 further down.
    int n = 120;
    m_window->ChangeAction(n);
    QCOMPARE(centreOf(m_window->Face->pixmap()), centreOf(agent.pictures[3]));
    QCOMPARE(m_window->Timer1->interval(), 400);
    n = 10;
    m_window->ChangeAction(n);
    QCOMPARE(n, 0);
    QCOMPARE(centreOf(m_window->Face->pixmap()), centreOf(agent.pictures[1]));
    QCOMPARE(m_window->Timer1->interval(), 700);
}

void tst_FrmAgent::speakTextNeedsAVisibleAgent()
{
    AgentWindow::SpeakText(QStringLiteral("Nobody is here"));
    // Speaking with no window must not make one, so this is checked before get() creates it.
    QVERIFY(!AgentWindow::exists());

    FrmAgent *window = AgentWindow::get();
    AgentWindow::SpeakText(QStringLiteral("Not loaded yet"));
    QVERIFY(!window->Mouth->isSpeaking());

    QVERIFY(window->LoadAgent(write(AgentFixture::small(), "Small.Agent")));
    // Pausing first shows that SpeakText() clears the pause; a control left paused would keep the
    // new words silent.
    window->Mouth->pause();
    AgentWindow::SpeakText(QStringLiteral("Welcome this is agent voice test"));
    QVERIFY(window->Mouth->isSpeaking());
    QVERIFY(!window->Mouth->isPaused()); // reset first

    window->StartNew();
    // The window still exists but StartNew() has hidden it, so being there is not enough for the
    // agent to speak.
    AgentWindow::SpeakText(QStringLiteral("Hidden again"));
    QVERIFY(!window->Mouth->isSpeaking());
}

// After an unload, Voice reaches the new window's control, with its defaults.
void tst_FrmAgent::voiceReachesTheWindowThatExistsNow()
{
    SpeechControl &first = Voice();
    QVERIFY(AgentWindow::exists());
    QVERIFY(AgentWindow::get()->isHidden());
    QCOMPARE(&first, AgentWindow::get()->Mouth);
    const int defaultSpeed = first.speed();
    // Moved off the default so that the new control can be told from the old by its speed. Its
    // address would prove little, as memory may be used again.
    first.setSpeed(defaultSpeed + 40);

    // From here on first refers to a control that is gone and must not be used.
    AgentWindow::unload();
    QVERIFY(!AgentWindow::exists());
    SpeechControl &second = Voice();
    QCOMPARE(&second, AgentWindow::get()->Mouth);
    QCOMPARE(second.speed(), defaultSpeed);
}

// Wizard step 1 moves the window to (-80, 1680) twips and adopts it.
void tst_FrmAgent::hostAdoptsTheWindow()
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    FrmAgent *window = AgentWindow::get();
    QVERIFY(window->LoadAgent(write(AgentFixture::small(), "Small.Agent")));
    window->moveTwips(-80, 1680);
    window->adoptInto(&host);
    QCOMPARE(window->parentWidget(), &host);
    QVERIFY(!window->isWindow());
    QVERIFY(window->isVisible());
    // In whole pixels -80 / 15 is -5 and 1680 / 15 is 112, now counted from the host's corner and
    // not the screen's.
    QCOMPARE(window->pos(), QPoint(-5, 112));
    QVERIFY(window->Timer1->isActive());
    // Done here and not left to cleanup(): host is destroyed at the end of this test and would
    // delete the adopted window along with its other children.
    AgentWindow::unload();
    QVERIFY(host.children().isEmpty() || !host.findChild<FrmAgent *>());
}

ORVANTA_TEST_MAIN(tst_FrmAgent)
#include "tst_frmagent.moc"

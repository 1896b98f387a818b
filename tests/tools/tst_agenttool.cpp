// The packing tool: the file layout it writes, the descriptions it accepts, the
// skins it flattens, and what its listing says about damage.
#include "AgentDescription.h"
#include "AgentFixture.h"
#include "AgentListing.h"
#include "AgentPacker.h"
#include "AppFolder.h"
#include "FrmAgent.h"
#include "PictureSource.h"
#include "SkinOutline.h"
#include "SpeechControl.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtEndian>

namespace {

const char Description[] = "# a test character\n"
                           "neutral = a.png\nface2 = a.png\nface3 = a.png\nface4 = a.png\n"
                           "face5 = a.png\nface6 = a.png\nface7 = a.png\n"
                           "skin = skin.svg\neyes = a.png\n"
                           "key = #ff00ff\n"
                           "eyes.home = 2px 30\n"
                           "eyes.limits = 40 -15 45 15\n"
                           "mouth = 1px 2px 3px 4px\n"
                           "mouth.settings = 1 -2 3 -4 5 -6 7 32767\n"
                           "face = 0 0\n"
                           "eyes.wander = 1\n";

// The circle spans x 8 to 32 and y 3 to 27, so the corners stay transparent and the curved edge
// gives partly covered pixels to flatten.
const char SkinSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                       "<circle cx=\"20\" cy=\"15\" r=\"12\" fill=\"#3366cc\"/></svg>";

// A failed or short write only prints a warning and the test goes on, so look for it when a later
// check fails. The file closes on return, which puts the bytes on disk.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
}

} // namespace

// Qt Test runs initTestCase once before the other slots, and badDescription once for each row of
// badDescription_data. The tests share only the files made in initTestCase and write their others
// under separate names, so each can run alone.
class tst_AgentTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void packerLaysOutRecords();
    void descriptionIsRead();
    void badDescription_data();
    void badDescription();
    void packedCharacterLoads();
    void listingReportsDamage();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
};

void tst_AgentTool::initTestCase()
{
    // On Linux Qt takes the user's cache folder from this variable, so anything cached there goes
    // to a temporary folder.
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
    AppFolder::setPathForTesting(m_dir.path());
    writeFile(m_dir.filePath("a.png"), AgentFixture::png(AgentFixture::filled(8, 6, Qt::yellow)));
    writeFile(m_dir.filePath("skin.svg"), SkinSvg);
}

// With a 1000-byte picture 1 and a 1500-byte picture 2 the ends are 5000 and 6500,
// and picture 2's bytes lie at offsets 640000, 640128, ..., 831872.
void tst_AgentTool::packerLaysOutRecords()
{
    // Indexes match picture numbers 1 to 9, so element 0 stays unused. Elements 3 to 8 stay empty
    // to cover pictures of no length.
    std::array<QByteArray, 10> pictures;
    pictures[1] = QByteArray(1000, 'p');
    QByteArray second(1500, '\0');
    // The step of 13 runs through all 256 byte values before repeating, so a picture written a few
    // bytes too early or late fails the comparison below.
    for (int j = 0; j < 1500; ++j)
        second[j] = char(j * 13 + 1);
    pictures[2] = second;
    pictures[9] = "eyes";
    std::array<qint32, 30> header {};
    header[0] = -123456;
    header[20] = 77; // record 21 is always replaced

    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY2(AgentPacker::pack(header, pictures, &buffer, &error), qPrintable(error));

    // 4000 bytes come before the pictures, and each logical byte takes 128 in the file: 6504
    // become 832512.
    const qint64 logical = 4000 + 1000 + 1500 + 4;
    QCOMPARE(file.size(), logical * 128);
    // Records lie 128 logical bytes apart, which is 16384 in the file, and each number is stored
    // low byte first, one byte every 128. Record 21 is thus read at 327680, 327808, 327936 and
    // 328064.
    const auto record = [&](int r) {
        char bytes[4];
        for (int b = 0; b < 4; ++b)
            bytes[b] = file.at((r - 1) * 16384 + b * 128);
        return qFromLittleEndian<qint32>(bytes);
    };
    QCOMPARE(record(1), -123456);
    // Records 21 to 29 hold the logical ends of pictures 1 to 9: 4000 + 1000 for picture 1, then
    // 1500 more for picture 2.
    QCOMPARE(record(21), 5000);
    QCOMPARE(record(22), 6500);
    QCOMPARE(record(28), 6500); // empty pictures 3 .. 8 end where 2 ended
    QCOMPARE(record(29), 6504);
    for (int j = 0; j < 1500; ++j)
        QCOMPARE(file.at(640000 + j * 128), second.at(j));
    for (qsizetype i = 0; i < file.size(); ++i)
        if (i % 128 != 0 && file.at(i) != '\0')
            QFAIL(qPrintable(QStringLiteral("filler byte at %1").arg(i)));
}

void tst_AgentTool::descriptionIsRead()
{
    AgentDescription description;
    QString error;
    QVERIFY2(AgentDescription::parse(
                 QString::fromLatin1(Description), m_dir.path(), &description, &error),
        qPrintable(error));
    QCOMPARE(description.pictures[8], m_dir.filePath("skin.svg"));
    // A px value counts 15 units per pixel and a plain number is kept as it stands, so 2px and 30
    // both give 30. The fields follow the text: 0 and 1 come from eyes.home, 6 to 9 from mouth, 10
    // to 17 from mouth.settings.
    QCOMPARE(description.header[0], 30); // 2px
    QCOMPARE(description.header[1], 30);
    QCOMPARE(description.header[3], -15);
    QCOMPARE(description.header[9], 60); // 4px
    QCOMPARE(description.header[10], 1);
    QCOMPARE(description.header[17], 32767);
    QCOMPARE(description.header[29], 1);
    QCOMPARE(description.key, QColor(255, 0, 255));
}

void tst_AgentTool::badDescription_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fault");
    QTest::newRow("unknown key") << "face = 0 0"
                                 << "fase = 0 0"
                                 << "line 16: unknown key \"fase\"";
    QTest::newRow("too few numbers") << "mouth = 1px 2px 3px 4px"
                                     << "mouth = 1 2 3"
                                     << "line 14: mouth takes 4 numbers";
    QTest::newRow("not a number") << "face = 0 0"
                                  << "face = 0 zero"
                                  << "line 16: \"zero\"";
    QTest::newRow("pixels in a setting") << "7 32767"
                                         << "7 3px"
                                         << "line 15: \"3px\"";
    QTest::newRow("setting above 16 bits") << "7 32767"
                                           << "7 32768"
                                           << "line 15: mouth settings";
    // The whole line goes, newline included. Since the fault is something absent, the message
    // names the picture and no line.
    QTest::newRow("missing picture") << "face7 = a.png\n"
                                     << ""
                                     << "no face7 picture";
    QTest::newRow("missing value") << "eyes.wander = 1\n"
                                   << ""
                                   << "no eyes.wander";
    QTest::newRow("no equals sign") << "face = 0 0"
                                    << "face 0 0"
                                    << "line 16: expected";
    QTest::newRow("bad colour") << "#ff00ff"
                                << "mauve-ish"
                                << "line 11: \"mauve-ish\" is not a colour";
}

void tst_AgentTool::badDescription()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, fault);
    QString text = QString::fromLatin1(Description);
    // If a row's text were no longer in Description, the replacement would change nothing and the
    // text would still parse; this check points at the stale row instead.
    QVERIFY(text.contains(from));
    text.replace(from, to);
    AgentDescription description;
    QString error;
    QVERIFY(!AgentDescription::parse(text, m_dir.path(), &description, &error));
    QVERIFY2(error.contains(fault), qPrintable(error));
}

// An antialiased SVG skin comes out with hard edges on the key colour, and the
// packed file loads into the window.
void tst_AgentTool::packedCharacterLoads()
{
    AgentDescription description;
    QString error;
    QVERIFY(AgentDescription::parse(
        QString::fromLatin1(Description), m_dir.path(), &description, &error));
    std::array<QByteArray, 10> pictures;
    // Picture 8 is the skin, the only one loaded with the flag that flattens it onto the key
    // colour.
    for (int k = 1; k <= 9; ++k)
        QVERIFY2(PictureSource::load(
                     description.pictures[k], k == 8, description.key, &pictures[k], &error),
            qPrintable(error));

    QImage skin;
    QVERIFY(skin.loadFromData(pictures[8]));
    QCOMPARE(skin.size(), QSize(40, 30));
    QCOMPARE(skin.pixel(0, 0), qRgb(255, 0, 255));
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x) {
            // Edge pixels keep the fill's colour, give or take the rounding of their alpha.
            const QRgb p = skin.pixel(x, y);
            // A blend of fill and key fails: halfway between #3366cc and #ff00ff, for instance,
            // red is 0x99 and green 0x33.
            const bool fill = qAbs(qRed(p) - 0x33) <= 2 && qAbs(qGreen(p) - 0x66) <= 2
                && qAbs(qBlue(p) - 0xCC) <= 2;
            QVERIFY2(p == qRgb(255, 0, 255) || fill,
                qPrintable(QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(p, 8, 16)));
        }

    QFile file(m_dir.filePath("Test.Agent"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(AgentPacker::pack(description.header, pictures, &file, &error));
    // Closing flushes the buffered bytes, so LoadAgent finds the whole file.
    file.close();
    FrmAgent window;
    QVERIFY2(window.LoadAgent(QStringLiteral("Test.Agent"), &error), qPrintable(error));
    QCOMPARE(window.size(), QSize(40, 30));
    // (20, 15) is the circle's centre; (2, 2) lies about 22 pixels from it, outside the radius of
    // 12.
    QVERIFY(window.mask().contains(QPoint(20, 15)));
    QVERIFY(!window.mask().contains(QPoint(2, 2)));
    QCOMPARE(window.Mouth->geometry(), QRect(1, 2, 3, 4));

    // A skin drawn up to its top-left corner has no transparent colour to give.
    writeFile(m_dir.filePath("full.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
        "<rect width=\"10\" height=\"10\" fill=\"#123456\"/></svg>");
    QByteArray bytes;
    QVERIFY(
        !PictureSource::load(m_dir.filePath("full.svg"), true, description.key, &bytes, &error));
    QVERIFY2(error.contains(QLatin1String("top-left pixel")), qPrintable(error));
}

void tst_AgentTool::listingReportsDamage()
{
    AgentFixture agent = AgentFixture::small();
    const QString good = agent.write(m_dir.path(), "Good.Agent");
    // Changed only after Good.Agent is written, so picture 5 is what sets the two files apart.
    agent.pictures[5] = "scribble";
    const QString bad = agent.write(m_dir.path(), "Bad.Agent");

    QString text;
    QTextStream out(&text);
    QVERIFY(AgentListing::list(good, out));
    out.flush();
    QVERIFY2(text.contains(QLatin1String("skin")) && text.contains(QLatin1String("PNG 100 x 80")),
        qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("the eyes wander")), qPrintable(text));

    text.clear();
    QVERIFY(!AgentListing::list(bad, out));
    out.flush();
    QVERIFY2(text.contains(QLatin1String("damaged")), qPrintable(text));
    text.clear();
    QVERIFY(!AgentListing::list(m_dir.filePath("None.Agent"), out));
}

ORVANTA_TEST_MAIN(tst_AgentTool)
#include "tst_agenttool.moc"

// The agent file reader and the temporary file: where every value lies, which
// ranges extract nothing, and what a damaged range reports.
#include "AgentFileReader.h"
#include "AgentFixture.h"
#include "AgentFormat.h"
#include "AgentHeader.h"
#include "AgentLoader.h"
#include "AgentTempFile.h"
#include "FixtureFile.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Writes agent files with known bytes, sends them through AgentTempFile::extract, AgentHeader and
// AgentLoader, and compares values, extracted bytes and error texts. Extraction takes an inclusive
// range of logical bytes counted from 1, picks the first byte of each 128-byte record and leaves
// the result in Agent.temp. Logical bytes 1 to 4000 are the header block, and the pictures follow,
// each starting one past the end of the one before. All slots share that one temporary file, so a
// test that depends on its contents fills it first. initTestCase must redirect the cache before
// any extraction.
class tst_AgentFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerRecordBytes_data();
    void headerRecordBytes();
    void headerBlockIsTheFirstByteOfEveryRecord();
    void pictureRangeReadsItsOwnRecords();
    void emptyRangeExtractsNothing_data();
    void emptyRangeExtractsNothing();
    void extractionReplacesTheTemporaryFile();
    void eyesWanderOnlyForOne_data();
    void eyesWanderOnlyForOne();
    void mouthSettingsFitSixteenBits_data();
    void mouthSettingsFitSixteenBits();
    void badRangeIsReported_data();
    void badRangeIsReported();
    void memoryLoadMatchesFileLoad_data();
    void memoryLoadMatchesFileLoad();
    void giganticPictureIsRefusedUnread();
    void onlyPlainAgentFilesAreRead_data();
    void onlyPlainAgentFilesAreRead();
    void cacheThatRunsOutOfRoomIsReported();

private:
    QString writeRaw(const QString &name, const QByteArray &bytes);
    QByteArray readTemp();

    // Agent files and extracted output are kept in separate folders, so the disk-full test can
    // fill and list the cache without meeting its own input.
    QTemporaryDir m_cache;
    QTemporaryDir m_files;
};

void tst_AgentFile::initTestCase()
{
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
    // Checks that the redirection took effect, so the tests do not overwrite the Agent.temp of the
    // user's real cache.
    QVERIFY(AgentTempFile::path().startsWith(m_cache.path()));
    QVERIFY(AgentTempFile::path().endsWith(QLatin1String("/Agent.temp")));
}

// Replaces an earlier file of the same name. A failed write gives only a warning and the path is
// still returned, so the calling test goes on with whatever is there.
QString tst_AgentFile::writeRaw(const QString &name, const QByteArray &bytes)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QByteArray tst_AgentFile::readTemp()
{
    QFile file(AgentTempFile::path());
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A header record spans 128 logical bytes, of which the first four hold the value, and each
// logical byte takes 128 bytes in the file. Record r therefore starts at (r - 1) * 16384: record
// 30 at 29 * 16384 = 475136.
void tst_AgentFile::headerRecordBytes_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QList<int>>("offsets");
    QTest::newRow("record 1") << 1 << QList<int> {0, 128, 256, 384};
    QTest::newRow("record 2") << 2 << QList<int> {16384, 16512, 16640, 16768};
    QTest::newRow("record 30") << 30 << QList<int> {475136, 475264, 475392, 475520};
}

// The four bytes of a header value lie 128 bytes apart, least significant first;
// every other byte of the file is noise the reader must not pick up.
void tst_AgentFile::headerRecordBytes()
{
    QFETCH(int, record);
    QFETCH(QList<int>, offsets);
    QByteArray file(4000 * 128, '\x5A');
    const char value[4] = {'\x78', '\x56', '\x34', '\x12'};
    for (int b = 0; b < 4; ++b)
        file[offsets[b]] = value[b];

    QString temp;
    QString error;
    QVERIFY2(AgentTempFile::extract(writeRaw("header.Agent", file), 1, 4000, &temp, &error),
        qPrintable(error));
    AgentHeader header;
    QFile block(temp);
    QVERIFY(block.open(QIODevice::ReadOnly));
    QVERIFY(AgentHeader::fromBlock(block.readAll(), &header));
    QCOMPARE(header.record(record), 0x12345678);
    // A second record is read as well, to show that the value was not spread over the others; it
    // must consist purely of the 0x5A filling.
    const int other = record == 1 ? 2 : 1;
    QCOMPARE(header.record(other), 0x5A5A5A5A);
}

void tst_AgentFile::headerBlockIsTheFirstByteOfEveryRecord()
{
    // The header block's file ends with the data byte of record 4000, at offset 511872.
    QByteArray file(4000 * 128 - 127, '\0');
    QByteArray expected(4000, '\0');
    for (int i = 0; i < 4000; ++i) {
        // Multiplying by 7 runs through all 256 byte values before repeating, so a skipped or
        // doubled record breaks the comparison.
        expected[i] = char(i * 7 + 3);
        file[i * 128] = expected[i];
        // The last record consists of its data byte alone, so it has no following byte to fill.
        if (i * 128 + 1 < file.size())
            file[i * 128 + 1] = char(0xEE);
    }
    QString temp;
    QString error;
    QVERIFY2(AgentTempFile::extract(writeRaw("block.Agent", file), 1, 4000, &temp, &error),
        qPrintable(error));
    QCOMPARE(temp, AgentTempFile::path());
    const QByteArray got = readTemp();
    QCOMPARE(got.size(), 4000);
    QCOMPARE(got, expected);
}

// A 1000-byte picture 1 and a 1500-byte picture 2 end at 5000 and 6500; picture 2
// is read from offsets 640000, 640128, ..., 831872.
void tst_AgentFile::pictureRangeReadsItsOwnRecords()
{
    AgentFixture agent = AgentFixture::small();
    agent.pictures[1] = QByteArray(1000, 'a');
    QByteArray second(1500, '\0');
    // A period of 251 does not line up with the 128-byte records or with powers of two, so a block
    // read from the wrong place does not match by chance.
    for (int j = 0; j < 1500; ++j)
        second[j] = char(j % 251);
    agent.pictures[2] = second;
    agent.noise = 7;
    const QByteArray file = agent.fileBytes();
    AgentHeader header;
    // The pictures are passed along with the header; fromBlock takes what it needs from the front.
    QVERIFY(AgentHeader::fromBlock(agent.logicalBytes(), &header));
    QCOMPARE(header.pictureEnd(1), 5000);
    QCOMPARE(header.pictureEnd(2), 6500);
    // Picture 2 starts at logical byte 5001, which lies at 5000 * 128 = 640000. Its last byte,
    // 6500, lies at 6499 * 128 = 831872.
    QCOMPARE(file.at(640000), second.at(0));
    QCOMPARE(file.at(831872), second.at(1499));

    QString temp;
    QString error;
    QVERIFY2(AgentTempFile::extract(writeRaw("two.Agent", file), header.pictureEnd(1) + 1,
                 header.pictureEnd(2), &temp, &error),
        qPrintable(error));
    QCOMPARE(readTemp(), second);
}

void tst_AgentFile::emptyRangeExtractsNothing_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::newRow("start 0") << 0.0 << 10.0;
    QTest::newRow("end 0") << 5.0 << 0.0;
    QTest::newRow("both 0") << 0.0 << 0.0;
    // Although ranges include both ends, a range of one byte counts as empty and extracts nothing.
    QTest::newRow("one byte: start = end") << 4001.0 << 4001.0;
    QTest::newRow("end before start") << 4001.0 << 3000.0;
    QTest::newRow("negative end") << 4001.0 << -20.0;
    // Both bounds are rounded before they are compared: 10.4 and 9.6 each become 10.
    QTest::newRow("rounds to start = end") << 10.4 << 9.6;
}

// Nothing is read or written: the temporary file keeps what the last real
// extraction left, even when the agent file does not exist.
void tst_AgentFile::emptyRangeExtractsNothing()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QString temp;
    QString error;
    // Puts known bytes into the temporary file, so that a later write or removal would be noticed.
    QVERIFY(AgentTempFile::extract(
        writeRaw("last.Agent", QByteArray(3 * 128, 'L')), 1, 3, &temp, &error));
    QCOMPARE(readTemp(), QByteArray("LLL"));

    // The old text shows that the call clears the path itself: success with an empty path is how
    // the caller learns that there was nothing to extract.
    temp = QStringLiteral("not cleared");
    QVERIFY2(AgentTempFile::extract(m_files.filePath("missing.Agent"), start, end, &temp, &error),
        qPrintable(error));
    QCOMPARE(temp, QString());
    QCOMPARE(readTemp(), QByteArray("LLL"));
}

void tst_AgentFile::extractionReplacesTheTemporaryFile()
{
    QString temp;
    QString error;
    QVERIFY(AgentTempFile::extract(
        writeRaw("long.Agent", QByteArray(50 * 128, 'x')), 1, 50, &temp, &error));
    QCOMPARE(readTemp().size(), 50);
    // The second extraction is shorter on purpose: overwriting without cutting the file would
    // leave 48 old bytes behind the two new ones.
    QVERIFY(AgentTempFile::extract(
        writeRaw("short.Agent", QByteArray(2 * 128, 'y')), 1, 2, &temp, &error));
    QCOMPARE(readTemp(), QByteArray("yy"));
    // Neither the group nor other users may read the extracted file, so no bit of the mask may
    // remain.
    QCOMPARE(
        QFile::permissions(temp) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void tst_AgentFile::eyesWanderOnlyForOne_data()
{
    QTest::addColumn<qint32>("flag");
    QTest::addColumn<bool>("wander");
    QTest::newRow("1") << 1 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("-1") << -1 << false;
    // 257 is 0x101: the flag is compared as a whole 32-bit value, not by its lowest byte.
    QTest::newRow("257: low byte 1") << 257 << false;
}

void tst_AgentFile::eyesWanderOnlyForOne()
{
    QFETCH(qint32, flag);
    QFETCH(bool, wander);
    AgentFixture agent = AgentFixture::small();
    agent.record(30) = flag;
    AgentHeader header;
    QVERIFY(AgentHeader::fromBlock(agent.logicalBytes(), &header));
    QCOMPARE(header.eyesWander(), wander);
}

// Mouth setting s is header record 10 + s, so settings 1 and 8 are records 11 and 18.
void tst_AgentFile::mouthSettingsFitSixteenBits_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<bool>("fits");
    QTest::newRow("32767") << 1 << 32767 << true;
    QTest::newRow("-32768") << 8 << -32768 << true;
    QTest::newRow("32768") << 3 << 32768 << false;
    QTest::newRow("-32769") << 8 << -32769 << false;
    // 65535 would fit an unsigned 16-bit number and turn into -1 if simply cut down, so it has to
    // be refused.
    QTest::newRow("65535") << 5 << 65535 << false;
}

void tst_AgentFile::mouthSettingsFitSixteenBits()
{
    QFETCH(int, setting);
    QFETCH(qint32, value);
    QFETCH(bool, fits);
    AgentHeader header;
    // Gives the eight settings the distinct values 100 to 107, so that a mix-up of neighbours
    // shows.
    for (int i = 0; i < 8; ++i)
        header.setRecord(11 + i, 100 + i);
    header.setRecord(10 + setting, value);
    std::array<qint16, 8> settings {};
    QString error;
    QCOMPARE(header.mouthSettings(&settings, &error), fits);
    if (fits) {
        QCOMPARE(settings[setting - 1], qint16(value));
        // Looks at one untouched setting too: the second (101) when the first is under test,
        // otherwise the first (100).
        QCOMPARE(settings[setting == 1 ? 1 : 0], qint16(setting == 1 ? 101 : 100));
    } else {
        QVERIFY2(error.contains(QString::number(value)), qPrintable(error));
        // The message must name the header record, not the setting: 32768 in setting 3 is reported
        // for record 13.
        QVERIFY2(error.contains(QStringLiteral("record %1").arg(10 + setting)), qPrintable(error));
    }
}

void tst_AgentFile::badRangeIsReported_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QString>("fault");
    // The file holds 10 logical bytes.
    QTest::newRow("past the end") << 5.0 << 11.0 << "holds only 10";
    QTest::newRow("absurd end") << 5.0 << 2147483647.0 << "holds only 10";
    // A negative start is an error, whereas a negative end after a valid start merely makes the
    // range empty.
    QTest::newRow("negative start") << -3.0 << 5.0 << "not a range";
    // Bounds arrive as doubles, so one too large for a 32-bit number has to be caught before it is
    // converted.
    QTest::newRow("end beyond 32 bits") << 5.0 << 3e10 << "32 bits";
    QTest::newRow("start beyond 32 bits") << -3e10 << 5.0 << "32 bits";
}

void tst_AgentFile::badRangeIsReported()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QString, fault);
    // The last record may be cut short after its data byte.
    const QString path = writeRaw("ten.Agent", QByteArray(9 * 128 + 1, 'z'));
    // Nine whole records and one single byte make ten logical bytes, so the size is rounded up to
    // the next record.
    QCOMPARE(AgentFileReader::logicalSize(path), 10);
    QString temp;
    QString error;
    QVERIFY(!AgentTempFile::extract(path, start, end, &temp, &error));
    QCOMPARE(temp, QString());
    QVERIFY2(error.contains(QLatin1String("ten.Agent")), qPrintable(error));
    QVERIFY2(error.contains(fault), qPrintable(error));
    // The same file extracts in full afterwards: a refused range leaves nothing behind that blocks
    // the next one.
    QVERIFY(AgentTempFile::extract(path, 1, 10, &temp, &error));
    QCOMPARE(readTemp(), QByteArray(10, 'z'));
}

void tst_AgentFile::memoryLoadMatchesFileLoad_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault"); // empty: loads
    AgentFixture agent = AgentFixture::small();
    agent.noise = 3;
    QTest::newRow("small agent") << agent.fileBytes() << "";
    QTest::newRow("cut after the header")
        << agent.fileBytes().left(4000 * 128) << "ends at data byte";
    // The change builds on the same agent, noise included; the next row starts from a fresh one,
    // because record 9 would otherwise fail before the skin is decoded.
    agent.record(9) = 0x7FFFFFFF;
    QTest::newRow("mouth width overflows") << agent.fileBytes() << "header record 9";
    agent = AgentFixture::small();
    // The picture ends are worked out from the shortened data, so the header stays consistent and
    // only the decoding of the skin can fail.
    agent.pictures[8] = agent.pictures[8].left(60);
    QTest::newRow("skin cut short") << agent.fileBytes() << "cannot be decoded as PNG";
    QTest::newRow("short file") << QByteArray(100, '\0') << "too short";
}

// The memory path takes every decision the file path takes, with the same words.
void tst_AgentFile::memoryLoadMatchesFileLoad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    const QString path = writeRaw("same.Agent", bytes);
    AgentData fromFile;
    AgentData fromMemory;
    QString fileError;
    QString memoryError;
    const bool loaded = AgentLoader::load(path, &fromFile, &fileError);
    // The path is given to the memory load as well, because the messages name the file and must
    // come out word for word the same.
    QCOMPARE(AgentLoader::load(bytes, path, &fromMemory, &memoryError), loaded);
    QCOMPARE(memoryError, fileError);
    QCOMPARE(loaded, fault.isEmpty());
    if (!loaded) {
        QVERIFY2(fileError.contains(fault), qPrintable(fileError));
        // After a refusal only the verdict and the message are compared, not the contents of
        // either result.
        return;
    }
    for (int r = 1; r <= 30; ++r)
        QCOMPARE(fromMemory.header.record(r), fromFile.header.record(r));
    QCOMPARE(fromMemory.mouthSettings, fromFile.mouthSettings);
    for (int k = 1; k <= 9; ++k)
        QCOMPARE(fromMemory.pictures[k], fromFile.pictures[k]);
}

// A sparse file really holds a gigabyte of picture; reading it would take
// minutes and the memory for it, for something no picture can be.
void tst_AgentFile::giganticPictureIsRefusedUnread()
{
    AgentFixture agent = AgentFixture::small();
    const QString path = agent.write(m_files.path(), QStringLiteral("huge.Agent"));
    // Keeps the raised ends below; otherwise fileBytes would work them out again from the real
    // picture sizes.
    agent.keepPictureEnds = true;
    constexpr qint32 claimed = 1'000'000'000;
    // Every end rises by the same amount, so the growth falls on picture 1, the one the message
    // has to name.
    for (int r = 21; r <= 29; ++r)
        agent.record(r) += claimed;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Only the header block is written over; the pictures behind it stay as they were.
    QCOMPARE(file.write(agent.fileBytes().left(AgentFormat::HeaderBytes * 128)),
        qint64(AgentFormat::HeaderBytes) * 128);
    // The last picture's end sets the length. The cast comes before the multiplication because a
    // thousand million times 128 does not fit 32 bits. Growing the file this way writes no data,
    // but some file systems refuse the size, and then the test is skipped.
    if (!file.resize(qint64(agent.record(29)) * 128))
        QSKIP(qPrintable(QStringLiteral("no sparse file of 128 GB here: ") + file.errorString()));
    file.close();

    AgentData loaded;
    QString error;
    QVERIFY(!AgentLoader::load(path, &loaded, &error));
    QVERIFY2(error.contains(QStringLiteral("huge.Agent"))
            && error.contains(QStringLiteral("damaged"))
            && error.contains(QStringLiteral("picture 1"))
            && error.contains(QStringLiteral("more than a picture of 4096 x 4096")),
        qPrintable(error));
}

void tst_AgentFile::onlyPlainAgentFilesAreRead_data()
{
    QTest::addColumn<QString>("kind"); // what stands at the agent's path
    QTest::addColumn<QString>("fault");
    QTest::newRow("missing") << "missing"
                             << "does not exist";
    QTest::newRow("fifo") << "fifo"
                          << "not a plain file";
    QTest::newRow("link to a device") << "device"
                                      << "not a plain file";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
}

// A FIFO would block the reader for ever, and a device never ends.
void tst_AgentFile::onlyPlainAgentFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    const QString path = m_files.filePath(QStringLiteral("odd.Agent"));
    // All rows use the same path, so the previous row's entry is cleared first: remove takes files
    // and links, rmdir an empty folder.
    QFile::remove(path);
    QDir().rmdir(path);
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind != u"missing")
        QVERIFY(makeHostileEntry(path, kind));
    QString temp;
    QString error;
    QVERIFY(!AgentTempFile::extract(path, 1, 4000, &temp, &error));
    QVERIFY2(
        error.contains(QStringLiteral("odd.Agent")) && error.contains(fault), qPrintable(error));
    AgentData agent;
    QString loadError;
    QVERIFY(!AgentLoader::load(path, &agent, &loadError));
    // The loader must pass on the extraction's message unchanged.
    QCOMPARE(loadError, error);
}

// A picture cut short by a full disk must not reach the picture loader as if
// it were whole.
void tst_AgentFile::cacheThatRunsOutOfRoomIsReported()
{
    const QString cache = QFileInfo(AgentTempFile::path()).absolutePath();
    // A 256 KiB disk stands in for the cache folder, so running out of room does not touch the
    // real disk. The test is skipped where it cannot be mounted.
    SmallDisk disk(cache, 256 * 1024);
    if (!disk.isMounted())
        QSKIP(SmallDisk::whyNot());
    const QString agent = writeRaw("big.Agent", QByteArray(20000 * 128, 'b'));
    // With 8192 bytes free, the 20000-byte extraction can begin but not finish, which is the case
    // that would leave half a picture.
    QVERIFY(SmallDisk::leaveFree(cache + QStringLiteral("/filler"), 8192));
    QString temp;
    QString error;
    QVERIFY(!AgentTempFile::extract(agent, 1, 20000, &temp, &error));
    QCOMPARE(temp, QString());
    QVERIFY2(error.contains(QStringLiteral("Agent.temp"))
            && error.contains(QStringLiteral("No space left on device")),
        qPrintable(error));
    // Only the filler may remain: neither a partial Agent.temp nor a hidden working file is left
    // to take up room.
    QCOMPARE(QDir(cache).entryList(QDir::Files | QDir::Hidden), QStringList {"filler"});

    QVERIFY(QFile::remove(cache + QStringLiteral("/filler")));
    // With the filler gone the same call succeeds, so the failure has left no lasting state.
    QVERIFY2(AgentTempFile::extract(agent, 1, 20000, &temp, &error), qPrintable(error));
    QCOMPARE(readTemp(), QByteArray(20000, 'b'));
}

QTEST_GUILESS_MAIN(tst_AgentFile)
#include "tst_agentfile.moc"

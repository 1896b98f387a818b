/*
 * Checks the project file format from single record values up to a whole ProjectDocument, along
 * with the data folder, bare file name and Windows-1252 helpers beside it. Most cases build bytes
 * with ProjectWriter or from hex, place them under one temporary folder and read them back through
 * ProjectReader or ProjectDocument. The expected bytes, sizes and record numbers are written out
 * by hand, so a matching mistake in writer and reader still shows. The layout they fix is 128-byte
 * records counted from 1: project fields in 1 to 13, a gap up to 20, then two records for each
 * page, title first and file name second. Other cases make reads and saves fail, and check the
 * message and what is left on disk.
 */
#include "Cp1252.h"
#include "DataFolder.h"
#include "FixtureFile.h"
#include "ProjectDocument.h"
#include "ProjectReader.h"
#include "ProjectWriter.h"
#include "RecordCodec.h"
#include "SmallDisk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A device that refuses every write, like a full disk.
class FullDevice : public QIODevice
{
public:
    // Opened here because QIODevice::write() turns down a device that is not open for writing
    // before it ever reaches writeData(), and the error text set there would never appear.
    FullDevice() { open(QIODevice::WriteOnly); }

protected:
    // QIODevice declares this pure virtual, so it has to exist even for a device that is only
    // written to.
    qint64 readData(char *, qint64) override { return -1; }
    // Returning -1 reports a failed write; the text set first is what
    // failedSaveKeepsTheEarlierFile() expects to find again, word for word, in the writer's
    // errorString().
    qint64 writeData(const char *, qint64) override
    {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

// Qt Test pairs each slot with the one of the same name ending in _data: that one runs first and
// fills the table, then the test slot runs once for each row and fetches its columns by name. A
// column name in QFETCH must therefore match addColumn exactly, in type as well.
class tst_ProjectFile : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, since Qt Test calls the slots on a single object. Rows of
    // one test reuse the same file name and meet what the row before left there, so a test that
    // puts something other than a plain file at its path must clear it away.
    QTemporaryDir m_dir;

    // For bytes that ProjectWriter::save() would not produce, such as cut or damaged records. The
    // result is the path to open, not the bare name passed in.
    QString writeRaw(const QString &name, const QByteArray &bytes)
    {
        return writeFixtureFile(m_dir.filePath(name), bytes);
    }

    // Pages are numbered from 1, so pages(2) holds "Page 1" with p1.htm and "Page 2" with p2.htm,
    // and pages(0) is empty. Because the content depends on the number alone, pages(3) can be
    // called again as the expected value.
    static ProjectPageList pages(int n)
    {
        ProjectPageList list;
        for (int i = 1; i <= n; ++i)
            list.append({QStringLiteral("Page %1").arg(i), QStringLiteral("p%1.htm").arg(i)});
        return list;
    }

    // Fills records 1 to 13 with the texts r1 to r13, even where a document keeps a colour or the
    // speed. That is enough for ProjectReader, which returns whatever kind a record holds, but
    // such a file is no valid input for ProjectDocument: it refuses a word in a colour record.
    QString writeProject(const QString &name, const ProjectPageList &pageList)
    {
        ProjectWriter w;
        for (int r = 1; r <= 13; ++r)
            w.put(r, RecordValue::fromText(QStringLiteral("r%1").arg(r)));
        w.putPages(pageList);
        const QString path = m_dir.filePath(name);
        // QVERIFY cannot be used here: on failure it expands to a plain return, which does not
        // compile in a function returning QString. qFatal ends the whole run instead, so no test
        // goes on with a file that was not written.
        if (!w.save(path))
            qFatal("%s", qPrintable(w.errorString()));
        return path;
    }

private slots:
    // A record opens with a two-byte type word, low byte first: 0 empty, 3 integer, 5 double, 8
    // text. Text adds a two-byte length, so "abc" becomes 08 00, 03 00, 61 62 63. Integers take
    // four bytes and doubles eight, also low byte first.
    void encodesValuesByteExact_data()
    {
        QTest::addColumn<RecordValue>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text abc") << RecordValue::fromText("abc")
                                  << QByteArray::fromHex("0800030061 6263");
        QTest::newRow("empty text") << RecordValue::fromText("") << QByteArray::fromHex("08000000");
        // Red sits in the lowest byte: 216, 181 and 18 are D8, B5 and 12, which make the number
        // 0x12B5D8 and are stored as D8 B5 12 00.
        QTest::newRow("colour 216 181 18") << RecordValue::fromInt(216 | 181 << 8 | 18 << 16)
                                           << QByteArray::fromHex("0300D8B51200");
        QTest::newRow("speed 150")
            << RecordValue::fromDouble(150) << QByteArray::fromHex("05000000000000C06240");
        QTest::newRow("negative integer")
            << RecordValue::fromInt(-2) << QByteArray::fromHex("0300FEFFFFFF");
        QTest::newRow("empty") << RecordValue() << QByteArray::fromHex("0000");
        // The length counts encoded bytes: seven here, with the accented letter as E9 and the euro
        // sign as 80. In UTF-8 the same text would take ten.
        QTest::newRow("windows-1252 text")
            << RecordValue::fromText(QStringLiteral("caf\u00e9 \u20ac5"))
            << QByteArray::fromHex("08000700636166E92080 35");
    }

    // Works in both directions: the value must give exactly these bytes, and the bytes, once in a
    // file, must give back an equal value of the same kind.
    void encodesValuesByteExact()
    {
        QFETCH(RecordValue, value);
        QFETCH(QByteArray, bytes);

        ProjectWriter w;
        QVERIFY(w.put(1, value));
        QCOMPARE(w.bytes().size(), RecordCodec::RecordSize);
        QCOMPARE(w.bytes().left(bytes.size()), bytes);
        // The rest of the record carries no meaning; it is zero-filled.
        QCOMPARE(
            w.bytes().mid(bytes.size()), QByteArray(RecordCodec::RecordSize - bytes.size(), '\0'));

        const QString path = writeRaw(QStringLiteral("value.Ovd"), w.bytes());
        ProjectReader r;
        QVERIFY(r.open(path));
        const auto read = r.get(1);
        QVERIFY(read);
        QCOMPARE(*read, value);
    }

    // Seven bytes instead of 128. The reader may not insist on whole records; it is enough that
    // the value itself is complete.
    void readsUnpaddedLastRecord()
    {
        // A file that ends right after the value of its last record.
        const QString path
            = writeRaw(QStringLiteral("short.Ovd"), QByteArray::fromHex("0800030061 6263"));
        ProjectReader r;
        QVERIFY(r.open(path));
        QCOMPARE(r.get(1)->toText(), QStringLiteral("abc"));
    }

    // Tells a missing record from a damaged one. A record that was skipped or lies past the end
    // yields a value that is empty, while get() yields nothing at all only for damage, as
    // reportsDamagedRecords() shows. Record 3 begins exactly at the end of this 256-byte file, the
    // nearest case to the boundary.
    void readsEmptyBeyondTheEnd()
    {
        ProjectWriter w;
        QVERIFY(w.put(2, RecordValue::fromInt(7)));
        const QString path = writeRaw(QStringLiteral("two.Ovd"), w.bytes());
        ProjectReader r;
        QVERIFY(r.open(path));
        QCOMPARE(r.get(1)->kind(), RecordValue::Kind::Empty); // zero-filled gap
        QCOMPARE(r.get(2)->toInt(), 7);
        for (int beyond : {3, 4, 1000}) {
            const auto v = r.get(beyond);
            QVERIFY(v);
            QVERIFY(v->isEmpty());
            QCOMPARE(v->toText(), QString());
            QCOMPARE(v->toInt(), 0);
        }
    }

    // The limit follows from the record size: 128 bytes less two for the type word and two for the
    // length leaves 124. A refused put() must change nothing, neither its own record nor the next
    // one, which a longer text would run into.
    void refusesTextThatDoesNotFit()
    {
        ProjectWriter w;
        QVERIFY(w.put(1, RecordValue::fromText(QString(124, u'x'))));
        QVERIFY(w.put(2, RecordValue::fromInt(5)));
        const QByteArray before = w.bytes();

        QVERIFY(!w.put(1, RecordValue::fromText(QString(125, u'x'))));
        QVERIFY(w.errorString().contains(QStringLiteral("124")));
        QCOMPARE(w.bytes(), before); // nothing written, record 2 untouched
        // Characters outside the code page still count one byte each.
        QVERIFY(w.put(1, RecordValue::fromText(QString(124, QChar(0x20AC)))));
    }

    // Without pages the file stops after record 13. The first page takes records 21 and 22, which
    // brings the unused records 14 to 20 into the file, and three pages end at record 20 + 2 * 3 =
    // 26.
    void pageListFollowsTheRecords_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<qint64>("fileSize");
        QTest::newRow("no pages") << 0 << qint64(13 * 128);
        QTest::newRow("one page") << 1 << qint64(22 * 128);
        QTest::newRow("three pages") << 3 << qint64(26 * 128);
    }

    void pageListFollowsTheRecords()
    {
        QFETCH(int, pageCount);
        QFETCH(qint64, fileSize);
        const QString path = writeProject(QStringLiteral("pages.Ovd"), pages(pageCount));
        QCOMPARE(QFileInfo(path).size(), fileSize);
        ProjectReader r;
        QVERIFY(r.open(path));
        QCOMPARE(*r.pages(), pages(pageCount));
        // With no pages these records lie past the end of the file, otherwise they are a
        // zero-filled gap; both must read as empty.
        for (int unused = 14; unused <= 20; ++unused)
            QVERIFY(r.get(unused)->isEmpty());
    }

    // Page n has its title in record 19 + 2n and its file name in 20 + 2n. The last allowed page,
    // 32767, therefore ends at record 65554, and a file of 65555 records already holds the title
    // of one page too many.
    void pageListIsBounded_data()
    {
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<int>("pageCount"); // -1: damaged
        const qint64 record = RecordCodec::RecordSize;
        const qint64 lastPage = 20 + 2 * qint64(ProjectReader::MaxPages);
        QTest::newRow("32767 pages") << lastPage * record << ProjectReader::MaxPages;
        // Ends after record 65553, the title of page 32767. Its file name lies past the end and
        // reads as empty, so the page still counts and the number stays within the bound.
        QTest::newRow("last title without its file")
            << (lastPage - 1) * record << ProjectReader::MaxPages;
        QTest::newRow("one title more") << (lastPage + 1) * record << -1;
        // Widened before the shift, as 2 << 30 does not fit a 32-bit int. At 128 bytes each this
        // makes 16,777,216 records.
        QTest::newRow("2 GiB of zeros after three pages") << (qint64(2) << 30) << -1;
    }

    // Three pages, then zeros to the given size (a sparse file, written in no
    // time): blank pages up to the bound, beyond it a damaged file that is
    // refused before its pages are read.
    void pageListIsBounded()
    {
        QFETCH(qint64, fileSize);
        QFETCH(int, pageCount);
        const QString path = writeProject(QStringLiteral("padded.Ovd"), pages(3));
        QFile file(path);
        // Some file systems limit file sizes or have no room for this one; that says nothing about
        // the reader, so the row is skipped and not failed.
        if (!file.resize(fileSize))
            QSKIP(qPrintable(file.errorString()));
        ProjectReader r;
        // Opening succeeds even for the oversized files; the bound is applied when the pages are
        // asked for.
        QVERIFY(r.open(path));
        const auto list = r.pages();
        if (pageCount < 0) {
            QVERIFY(!list);
            QVERIFY2(r.errorString().contains(QStringLiteral("padded.Ovd\" is damaged"))
                    && r.errorString().contains(QStringLiteral("more than the 32767")),
                qPrintable(r.errorString()));
            return;
        }
        QVERIFY2(list, qPrintable(r.errorString()));
        QCOMPARE(list->size(), pageCount);
        QCOMPARE(list->mid(0, 3), pages(3));
        // Zeros read as empty records, so a padded page equals a default-constructed one.
        QCOMPARE(list->last(), ProjectPage());
    }

    // Five pages fill 30 records, two fill 24. Were the new file written over the old one without
    // cutting it, records 25 to 30 would come back as three more pages.
    void rebuildWithFewerPagesLeavesNoTrace()
    {
        writeProject(QStringLiteral("again.Ovd"), pages(5));
        const QString path = writeProject(QStringLiteral("again.Ovd"), pages(2));
        ProjectReader r;
        QVERIFY(r.open(path));
        QCOMPARE(*r.pages(), pages(2));
    }

    // The file ends with record 21, so the page has a title but no record 22. The page is kept
    // with an empty file name and not dropped or reported as damage.
    void pageWithoutFileRecordReadsEmptyName()
    {
        ProjectWriter w;
        QVERIFY(w.put(13, RecordValue::fromDouble(150)));
        QVERIFY(w.put(21, RecordValue::fromText("Lonely title")));
        const QString path = writeRaw(QStringLiteral("odd.Ovd"), w.bytes());
        ProjectReader r;
        QVERIFY(r.open(path));
        const ProjectPageList expected = {{QStringLiteral("Lonely title"), QString()}};
        QCOMPARE(*r.pages(), expected);
    }

    // Each row is record 1 of a file that breaks off or contradicts itself in a different place.
    // The first two differ in what the length runs past: 200 bytes cannot fit any record, though
    // this one is full size, while 10 would fit but only three bytes follow.
    void reportsDamagedRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("text longer than a record") << QByteArray::fromHex("0800C800")
                + QByteArray(124, 'a') << "past the end of the record";
        QTest::newRow("text past the file end")
            << QByteArray::fromHex("08000A00616263") << "end of the file";
        QTest::newRow("unknown type word") << QByteArray::fromHex("09000000") << "unknown type 9";
        QTest::newRow("integer cut short")
            << QByteArray::fromHex("0300D8B5") << "ends inside its number";
        QTest::newRow("double cut short")
            << QByteArray::fromHex("05000000") << "ends inside its number";
        QTest::newRow("one byte") << QByteArray::fromHex("08") << "type word";
    }

    // The damage comes to light in get(), not in open(), and the message must name both the cause
    // and the file.
    void reportsDamagedRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString path = writeRaw(QStringLiteral("damaged.Ovd"), bytes);
        ProjectReader r;
        QVERIFY(r.open(path));
        QVERIFY(!r.get(1));
        QVERIFY2(r.errorString().contains(why), qPrintable(r.errorString()));
        QVERIFY(r.errorString().contains(QStringLiteral("damaged.Ovd")));
    }

    void damagedPageStopsThePageList()
    {
        ProjectWriter w;
        QVERIFY(w.put(21, RecordValue::fromText("ok")));
        // The writer's bytes end exactly with record 21, so the appended type word 7 becomes the
        // start of record 22, the file name of page 1.
        QByteArray bytes = w.bytes() + QByteArray::fromHex("07000000");
        const QString path = writeRaw(QStringLiteral("badpage.Ovd"), bytes);
        ProjectReader r;
        QVERIFY(r.open(path));
        // One bad record refuses the whole list; the good title before it is not handed out as a
        // shorter list.
        QVERIFY(!r.pages());
        QVERIFY(r.errorString().contains(QStringLiteral("record 22")));
    }

    // Takes one writer through two failures. A device's own error text is passed on unchanged,
    // while a failed save() names the path it could not write. The first failure leaves the writer
    // usable for the second.
    void failedSaveKeepsTheEarlierFile()
    {
        const QString path = writeProject(QStringLiteral("keep.Ovd"), pages(1));
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray earlier = original.readAll();
        original.close();

        ProjectWriter w;
        QVERIFY(w.put(1, RecordValue::fromText("new")));
        FullDevice full;
        QVERIFY(!w.writeTo(&full));
        QCOMPARE(w.errorString(), QStringLiteral("No space left on device"));

        // A folder in the way of the file cannot be replaced; the project stays.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked.Ovd"));
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(!w.save(blocked));
        QVERIFY(w.errorString().contains(QStringLiteral("blocked.Ovd")));

        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), earlier);
    }

    // Gives the fields differing values, so that two records swapped in writing or reading would
    // show. The kinds are checked through ProjectReader as well, because a document that wrote and
    // read a wrong kind alike would still match itself.
    void documentRoundTripsEveryRecord()
    {
        ProjectDocument doc;
        doc.title = QStringLiteral("Nile café");
        doc.secondTitle = QStringLiteral("Class 5B");
        doc.welcomePage = QStringLiteral("w.htm");
        doc.startVideo = QStringLiteral("v.mpg");
        doc.music = QStringLiteral("m.mp3");
        doc.backgroundPicture = QStringLiteral("b.jpg");
        doc.titleColour = 0;
        doc.shadowColour = 0x008080;
        doc.secondTitleColour = 0x626F0B;
        doc.backgroundColour = 0x12B5D8;
        doc.agentFile = QStringLiteral("Orvi.Agent");
        doc.voice = QStringLiteral("3");
        doc.speed = 150;
        doc.pages = pages(3);
        const QString path = m_dir.filePath(QStringLiteral("doc.Ovd"));
        QVERIFY2(doc.write(path), qPrintable(doc.errorString()));

        // The writer's layout, record by record.
        ProjectReader r;
        QVERIFY(r.open(path));
        QCOMPARE(r.get(1)->toText(), doc.title);
        QCOMPARE(r.get(10)->kind(), RecordValue::Kind::Integer);
        // The voice stays text although it holds a digit; speed, in record 13, is a double
        // although it is a whole number.
        QCOMPARE(r.get(12)->kind(), RecordValue::Kind::Text);
        QCOMPARE(r.get(13)->kind(), RecordValue::Kind::Double);
        QCOMPARE(QFileInfo(path).size(), qint64(26) * RecordCodec::RecordSize);

        ProjectDocument back;
        QVERIFY2(back.read(path), qPrintable(back.errorString()));
        QCOMPARE(back.title, doc.title);
        QCOMPARE(back.secondTitle, doc.secondTitle);
        QCOMPARE(back.welcomePage, doc.welcomePage);
        QCOMPARE(back.startVideo, doc.startVideo);
        QCOMPARE(back.music, doc.music);
        QCOMPARE(back.backgroundPicture, doc.backgroundPicture);
        QCOMPARE(back.shadowColour, doc.shadowColour);
        QCOMPARE(back.secondTitleColour, doc.secondTitleColour);
        QCOMPARE(back.backgroundColour, doc.backgroundColour);
        QCOMPARE(back.agentFile, doc.agentFile);
        QCOMPARE(back.voice, doc.voice);
        QCOMPARE(back.speed, doc.speed);
        QCOMPARE(back.pages, doc.pages);

        // The same bytes from memory read the same, and name what they were given.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QBuffer buffer;
        buffer.setData(file.readAll());
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ProjectDocument fromMemory;
        QVERIFY2(fromMemory.read(&buffer, QStringLiteral("memory.Ovd")),
            qPrintable(fromMemory.errorString()));
        QCOMPARE(fromMemory.title, doc.title);
        QCOMPARE(fromMemory.backgroundColour, doc.backgroundColour);
        QCOMPARE(fromMemory.pages, doc.pages);
        // Record 7 starts at byte 6 * 128 = 768, and this is the low byte of its type word, so the
        // word becomes 9. The buffer stays open and is not rewound between the two reads.
        buffer.buffer()[6 * RecordCodec::RecordSize] = '\x09'; // record 7: unknown type
        QVERIFY(!fromMemory.read(&buffer, QStringLiteral("memory.Ovd")));
        QVERIFY2(fromMemory.errorString().contains(QStringLiteral("\"memory.Ovd\" is damaged")),
            qPrintable(fromMemory.errorString()));
    }

    // A colour may be stored as text if that text is a number, leading space included, and an
    // empty record is accepted too. Only a text that is no number makes the document unreadable.
    void documentRefusesAColourThatIsNoNumber_data()
    {
        QTest::addColumn<RecordValue>("colour");
        QTest::addColumn<bool>("readable");
        QTest::newRow("integer") << RecordValue::fromInt(0x12B5D8) << true;
        QTest::newRow("numeric text") << RecordValue::fromText(QStringLiteral(" 255")) << true;
        QTest::newRow("empty") << RecordValue() << true;
        QTest::newRow("word") << RecordValue::fromText(QStringLiteral("blue")) << false;
    }

    void documentRefusesAColourThatIsNoNumber()
    {
        QFETCH(RecordValue, colour);
        QFETCH(bool, readable);
        ProjectWriter w;
        QVERIFY(w.put(1, RecordValue::fromText(QStringLiteral("t"))));
        // Record 8 is the shadow colour; the error must name this record, not merely the file.
        QVERIFY(w.put(8, colour));
        QVERIFY(w.put(13, RecordValue::fromDouble(100)));
        const QString path = writeRaw(QStringLiteral("colour.Ovd"), w.bytes());
        ProjectDocument doc;
        QCOMPARE(doc.read(path), readable);
        if (!readable)
            QVERIFY(doc.errorString().contains(QStringLiteral("record 8")));
    }

    void documentWriteKeepsTheFileWhenATextDoesNotFit()
    {
        const QString path = writeProject(QStringLiteral("fit.Ovd"), pages(1));
        // The lambda closes the file before write() has to replace it; an open handle would block
        // that on some platforms.
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        ProjectDocument doc;
        // The title of the first page goes to record 21 and is one byte over the limit of 124, so
        // the error names that record.
        doc.pages = {{QString(125, u'x'), QStringLiteral("a.htm")}};
        QVERIFY(!doc.write(path));
        QVERIFY(doc.errorString().contains(QStringLiteral("21")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void textsMustFitTheirRecords_data()
    {
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<QString>("complaint"); // "" when the document can be stored
        QTest::newRow("124 bytes") << QString(124, u'x') << "";
        QTest::newRow("125 bytes") << QString(125, u'x') << "too long";
        // 123 letters and one euro sign make exactly 124 bytes in the code page, the largest size
        // that fits; counted as UTF-8 they would be 126 and be refused.
        QTest::newRow("euro sign is one byte") << QString(123, u'x') + u'\u20AC' << "";
        // The encoder puts a question mark in place of what it cannot store, so a check that only
        // looked for one in its output would refuse this plain title.
        QTest::newRow("question mark") << "Why?"
                                       << "";
        QTest::newRow("not in the code page") << "Nile \u5C3C\u7F57"
                                              << "characters that cannot be stored: \u5C3C \u7F57";
        // Invisible, so the message names it by its code.
        QTest::newRow("byte-order mark") << "Nile\uFEFF"
                                         << "a character that cannot be stored: U+FEFF";
        // Both complaints must appear in one message, so the user does not mend the character only
        // to be told about the length.
        QTest::newRow("long and not in the code page")
            << QString(125, u'x') + u'\u03A9' << "\u03A9, and is too long";
    }

    // The first page is always storable, so a message about page 2 proves that the fault is tied
    // to the right page. Where there is no complaint, encode() must agree and succeed.
    void textsMustFitTheirRecords()
    {
        QFETCH(QString, pageTitle);
        QFETCH(QString, complaint);
        ProjectDocument doc;
        doc.title = QStringLiteral("Nile");
        doc.pages = {{QStringLiteral("First"), QStringLiteral("a.htm")},
            {pageTitle, QStringLiteral("b.htm")}};
        const QString message = doc.checkTexts();
        if (complaint.isEmpty()) {
            QCOMPARE(message, QString());
            QVERIFY(doc.encode());
        } else {
            QVERIFY2(message.contains(complaint), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("page 2")), qPrintable(message));
        }
    }

    // The list leaves out records 7 to 10 and 13, which hold the colours and the speed as numbers.
    // The wording is compared in full, so changing a field's description means changing it here
    // too.
    void everyTextRecordIsChecked_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("field");
        QTest::newRow("title") << 1 << "The project title";
        QTest::newRow("second title") << 2 << "The second title";
        QTest::newRow("welcome page") << 3 << "The file name of the welcome page";
        QTest::newRow("start video") << 4 << "The file name of the start video";
        QTest::newRow("music") << 5 << "The file name of the background music";
        QTest::newRow("picture") << 6 << "The file name of the background picture";
        QTest::newRow("agent") << 11 << "The name of the agent file";
        QTest::newRow("voice") << 12 << "The voice";
        QTest::newRow("first page title") << 21 << "The title of page 1";
        QTest::newRow("first page file") << 22 << "The file name of page 1";
        QTest::newRow("second page title") << 23 << "The title of page 2";
        QTest::newRow("second page file") << 24 << "The file name of page 2";
    }

    // Spoils one field of a storable document at a time and expects exactly one problem, with that
    // field's record number and description.
    void everyTextRecordIsChecked()
    {
        QFETCH(int, record);
        QFETCH(QString, field);
        ProjectDocument doc;
        doc.title = QStringLiteral("Nile");
        doc.voice = QStringLiteral("1");
        doc.pages = {{QStringLiteral("First"), QStringLiteral("a.htm")},
            {QStringLiteral("Second"), QStringLiteral("b.htm")}};
        QVERIFY(doc.textProblems().isEmpty());
        const QString bad = QStringLiteral("\u03A9");
        QString *texts[] = {&doc.title, &doc.secondTitle, &doc.welcomePage, &doc.startVideo,
            &doc.music, &doc.backgroundPicture};
        if (record <= 6)
            *texts[record - 1] = bad;
        else if (record == 11)
            doc.agentFile = bad;
        else if (record == 12)
            doc.voice = bad;
        else if (record % 2 == 1)
            doc.pages[(record - 21) / 2].title = bad;
        else
            doc.pages[(record - 22) / 2].fileName = bad;
        const auto problems = doc.textProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().record, record);
        QCOMPARE(problems.first().message,
            field + QStringLiteral(" holds a character that cannot be stored: \u03A9"));
        QVERIFY(doc.checkTexts().contains(problems.first().message));
    }

    // Only a plain file is opened: a FIFO would block the reader for ever.
    void onlyPlainFilesAreOpened_data()
    {
        QTest::addColumn<QString>("kind"); // what stands at the path, as makeHostileEntry makes it
        QTest::addColumn<QString>("reason"); // "" when it opens
        QTest::newRow("plain file") << ""
                                    << "";
        QTest::newRow("link to a plain file") << "link"
                                              << "";
        QTest::newRow("missing") << "missing"
                                 << "No such file";
        QTest::newRow("fifo") << "fifo"
                              << "not a plain file";
        QTest::newRow("link to a device") << "device"
                                          << "not a plain file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
    }

    // Begins with a valid project each time and then changes what stands at the path, so a refusal
    // comes from the kind of entry and not from the content.
    void onlyPlainFilesAreOpened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = writeProject(QStringLiteral("kind.Ovd"), pages(1));
        if (kind == u"missing")
            QVERIFY(QFile::remove(path));
        else if (kind == u"folder")
            QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        else
            QVERIFY(makeHostileEntry(path, kind));
        ProjectReader r;
        QCOMPARE(r.open(path), reason.isEmpty());
        if (!reason.isEmpty()) {
            QVERIFY2(r.errorString().contains(QStringLiteral("kind.Ovd"))
                    && r.errorString().contains(reason),
                qPrintable(r.errorString()));
        }
        r.close();
        // The next row writes its project to the same path, and a folder left there would make
        // that save fail and end the run. rmdir() takes away a folder and remove() the other
        // kinds; whichever does not apply simply fails.
        QDir().rmdir(path);
        QFile::remove(path);
    }

    // A disk that fills during the save may take part of the file and report it
    // all written; the earlier file must then stay byte for byte.
    void saveIsCheckedToItsLastByte_data()
    {
        QTest::addColumn<qint64>("room"); // bytes left free on the disk
        QTest::addColumn<bool>("saved");
        QTest::newRow("room for all of it") << qint64(64 * 1024) << true;
        QTest::newRow("room for 8 KB of its 12.5 KB") << qint64(8192) << false;
        QTest::newRow("no room at all") << qint64(0) << false;
    }

    // Needs a real small file system, since a device like FullDevice refuses at once and cannot
    // show a disk that fills halfway. Where none can be mounted the row is skipped.
    void saveIsCheckedToItsLastByte()
    {
        QFETCH(qint64, room);
        QFETCH(bool, saved);
        const QString folder = m_dir.filePath(QStringLiteral("small"));
        SmallDisk disk(folder, 256 * 1024);
        if (!disk.isMounted())
            QSKIP(SmallDisk::whyNot());
        const QString path = folder + QStringLiteral("/Forty.Ovd");
        ProjectDocument earlier;
        earlier.title = QStringLiteral("Earlier");
        QVERIFY(earlier.write(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = file.readAll();
        file.close();

        // Forty pages with long titles: 100 records, 12,800 bytes.
        ProjectDocument forty;
        forty.title = QStringLiteral("Forty");
        for (int i = 1; i <= 40; ++i)
            forty.pages.append({QStringLiteral("Page %1 ").arg(i) + QString(110, u'x'),
                QStringLiteral("p%1.htm").arg(i)});
        // Must come after the earlier project is saved, so that the room left is what the second
        // save really finds. The filler stays on the disk and is expected in the listing below.
        QVERIFY(SmallDisk::leaveFree(folder + QStringLiteral("/filler"), room));
        QCOMPARE(forty.write(path), saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        file.close();
        if (saved) {
            QCOMPARE(after.size(), 100 * 128);
        } else {
            QVERIFY2(forty.errorString().contains(QStringLiteral("Forty.Ovd"))
                    && forty.errorString().contains(QStringLiteral("No space left on device")),
                qPrintable(forty.errorString()));
            QCOMPARE(after, earlierBytes);
        }
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
            QStringList({"filler", "Forty.Ovd"}));
    }

    // The folder name is the project path up to its last dot plus "_Data/". Without a dot in the
    // file name the last character is lost instead, so Nile gives Nil_Data. Dots in parent folders
    // do not count.
    void dataFolderRule_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("dataFolder");
        QTest::newRow("with extension") << "/Shows/Nile.Ovd"
                                        << "/Shows/Nile_Data/";
        QTest::newRow("no dot drops last character") << "/Shows/Nile"
                                                     << "/Shows/Nil_Data/";
        QTest::newRow("dot only in a folder") << "/my.shows/Nile"
                                              << "/my.shows/Nil_Data/";
        QTest::newRow("two dots") << "/Shows/Nile.old.Ovd"
                                  << "/Shows/Nile.old_Data/";
        QTest::newRow("spaces") << "/home/a/My Show.Ovd"
                                << "/home/a/My Show_Data/";
        QTest::newRow("other extension") << "/Shows/Nile.project"
                                         << "/Shows/Nile_Data/";
    }

    void dataFolderRule()
    {
        QFETCH(QString, project);
        QFETCH(QString, dataFolder);
        QCOMPARE(DataFolder::forProject(project), dataFolder);
    }

    // A bare name is one path component: no slash, no backslash on any platform, not "." or "..",
    // and not empty. Even a path that stays below the folder, such as p1_files/a.png, is refused.
    void namesMustBeBare_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("file") << "p1.htm" << true;
        QTest::newRow("spaces and dots") << "my page.v2.htm" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("current") << "." << false;
        QTest::newRow("climbing") << "../../etc/passwd" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\secret.txt" << false;
        QTest::newRow("subfolder") << "p1_files/a.png" << false;
        QTest::newRow("empty") << "" << false;
    }

    // filePath() must apply the same rule: it joins folder and name for a bare one and returns an
    // empty string otherwise, which callers can test for.
    void namesMustBeBare()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(DataFolder::isBareFileName(name), bare);
        QCOMPARE(DataFolder::filePath("/d/", name), bare ? "/d/" + name : QString());
    }

    // Covers all 256 byte values, among them the five that Windows-1252 leaves undefined, such as
    // 81 and 8D: each must become a character that turns back into the same byte. The other
    // direction does lose text, as an Arabic letter becomes a question mark, which is why
    // documents check their texts before storing them.
    void cp1252RoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(Cp1252::fromUnicode(Cp1252::toUnicode(all)), all);
        QCOMPARE(Cp1252::toUnicode(QByteArray::fromHex("80 9F E9")),
            QStringLiteral("\u20ac\u0178\u00e9"));
        QCOMPARE(Cp1252::fromUnicode(QStringLiteral("\u0627")), QByteArray("?"));
    }
};

// Runs on QCoreApplication, so the tests need no display. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ProjectFile)
#include "tst_projectfile.moc"

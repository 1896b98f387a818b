/*
 * Writes pieces into a ScratchFile with append, reads parts back with copyTo into a CheckedFile,
 * and compares them with a QByteArray built alongside. A second test writes to one whose folder is
 * missing or whose disk is too small, and expects check and copyTo to give the system's reason.
 * Both work below one temporary folder.
 */
#include "CheckedFile.h"
#include "ScratchFile.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// What an export keeps on the disk on its way: it comes back as it went in,
// whole or in parts, leaves no name in the folder and tells when the disk
// failed it.
class tst_ScratchFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
    }
    QStringList listing() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Pieces of many sizes, so that some straddle the buffer's edge, and a
    // scratch file taken in whole by another.
    void givesBackWhatItKeeps()
    {
        ScratchFile first(m_dir.path());
        QByteArray expected;
        for (int i = 0; i < 5000; ++i) {
            // Pieces run from 2 bytes ("0,") to 101, and with the brackets the total is 262,726
            // bytes, just over the four buffers' 262,144 asked for below.
            const QByteArray piece = QByteArray::number(i) + QByteArray(i % 97, 'x') + ',';
            first.append(piece);
            expected += piece;
        }
        ScratchFile all(m_dir.path());
        all.append(QByteArrayView("["));
        all.append(first);
        all.append(']');
        expected = '[' + expected + ']';
        QCOMPARE(all.size(), qint64(expected.size()));
        QVERIFY(expected.size() > 4 * 64 * 1024);
        QCOMPARE(listing(), QStringList());

        const qint64 size = expected.size();
        // {65535, 3} crosses the 64 KB edge at 65536, {100000, 150000} crosses two more, and {size
        // - 1, 1} is the closing bracket alone.
        const QList<std::pair<qint64, qint64>> parts {
            {0, size}, {0, 0}, {65535, 3}, {100000, 150000}, {size - 1, 1}};
        for (const auto &[at, length] : parts) {
            const QString path = m_dir.filePath(QStringLiteral("out"));
            CheckedFile out(path);
            QString why;
            QVERIFY(out.open());
            QVERIFY2(all.copyTo(out, at, length, &why), qPrintable(why));
            QVERIFY(out.commit());
            QCOMPARE(contents(path), expected.mid(at, length));
            QVERIFY(QFile::remove(path));
        }
        QVERIFY(all.check(nullptr));
    }

    void tellsOfTheDisk_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder that is not there") << "missing"
                                                  << "No such file or directory";
        QTest::newRow("disk that fills up") << "full"
                                            << "No space left on device";
    }
    void tellsOfTheDisk()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        // In the "missing" row nothing creates this folder.
        const QString folder = m_dir.filePath(QTest::currentDataTag());
        std::unique_ptr<SmallDisk> disk;
        if (fault == u"full") {
            disk = std::make_unique<SmallDisk>(folder, 64 * 1024);
            if (!disk->isMounted())
                QSKIP(SmallDisk::whyNot());
        }
        ScratchFile scratch(folder);
        // A million bytes against 65,536; append reports nothing here, so the failure has to be
        // remembered until check.
        for (int i = 0; i < 1000; ++i)
            scratch.append(QByteArray(1000, 'x'));
        QString why;
        QVERIFY(!scratch.check(&why));
        QCOMPARE(why, reason);

        // Nothing half kept is passed on as whole.
        const QString path = m_dir.filePath(QStringLiteral("out"));
        CheckedFile out(path);
        QVERIFY(out.open());
        why.clear();
        // The first 1000 bytes alone would fit the small disk, yet one failed write spoils the
        // whole scratch file.
        QVERIFY(!scratch.copyTo(out, 0, 1000, &why));
        QCOMPARE(why, reason);
    }
};

QTEST_GUILESS_MAIN(tst_ScratchFile)
#include "tst_scratchfile.moc"

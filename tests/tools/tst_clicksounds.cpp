/*
 * Checks the WAV files that the build puts in the application folder: mono 16-bit PCM, short,
 * neither silent nor too loud, and starting and ending near zero. readWave turns a file's bytes
 * into a Wave, and sound runs once for each name from sound_data. A Wave with an error may be only
 * partly filled, so sound tests error before it looks at any other field.
 */
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

// What the test needs of a RIFF/WAVE file; error says why it was not readable.
struct Wave
{
    QString error;
    int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0, byteRate = 0;
    QVector<qint16> samples;
};

// Walks the RIFF chunks after the 12-byte header, taking fmt and data and stepping over the rest.
// Samples are read as 16-bit whatever the format says, so they mean something only once the caller
// has checked bits.
Wave readWave(const QByteArray &b)
{
    Wave w;
    const auto u16 = [&b](qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    const auto u32 = [&b](qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        w.error = QStringLiteral("no RIFF/WAVE header");
        return w;
    }
    if (quint64(u32(4)) + 8 > quint64(b.size())) {
        w.error = QStringLiteral("RIFF size runs past the end of the file");
        return w;
    }
    bool haveFormat = false, haveData = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = u32(at + 4);
        const qsizetype body = at + 8;
        if (body + qint64(size) > b.size()) {
            w.error = QStringLiteral("chunk %1 runs past the end of the file").arg(id);
            return w;
        }
        if (id == "fmt " && size >= 16) {
            w.format = u16(body);
            w.channels = u16(body + 2);
            w.rate = int(u32(body + 4));
            w.byteRate = int(u32(body + 8));
            w.blockAlign = u16(body + 12);
            w.bits = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            for (quint32 i = 0; i + 1 < size; i += 2)
                w.samples.append(qint16(u16(body + i)));
            haveData = true;
        }
        // RIFF pads a chunk of odd length with one byte that its size leaves out: a 5-byte body at
        // 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        w.error = QStringLiteral("no fmt or data chunk");
    return w;
}

} // namespace

// The click sounds the build writes into the application folder.
class tst_ClickSounds : public QObject
{
    Q_OBJECT

private slots:
    void sound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("hover and click tick") << "Mmove.wav";
        QTest::newRow("start window fly") << "Mclick.wav";
    }

    void sound()
    {
        QFETCH(QString, name);
        QFile file(QStringLiteral(ORVANTA_TEST_APP_DIR "/") + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const Wave w = readWave(file.readAll());
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));

        QCOMPARE(w.format, 1); // PCM
        QCOMPARE(w.channels, 1);
        QCOMPARE(w.bits, 16);
        QVERIFY2(w.rate == 22050 || w.rate == 44100, qPrintable(QString::number(w.rate)));
        QCOMPARE(w.blockAlign, 2);
        QCOMPARE(w.byteRate, w.rate * 2);

        // A click that waits for its sound's end must not feel slow.
        QVERIFY(!w.samples.isEmpty());
        // A fifth of a second: fewer than 4410 samples at 22050 Hz.
        QVERIFY2(w.samples.size() < w.rate / 5,
            qPrintable(QStringLiteral("%1 s").arg(double(w.samples.size()) / w.rate)));

        int peak = 0;
        // Widened to int, since the lowest sample, -32768, has no positive counterpart in 16 bits.
        for (qint16 s : w.samples)
            peak = std::max(peak, std::abs(int(s)));
        // Full scale is 32768; -20 dB is a tenth of it, 3277, and -3 dB is 0.708 of it, 23198.
        QVERIFY2(peak > 3277, "quieter than -20 dBFS: as good as silent");
        QVERIFY2(peak < 23198, "louder than -3 dBFS");

        // An edge that jumps from or to silence is heard as a click of its own.
        QVERIFY(std::abs(int(w.samples.first())) < 328);
        // 328 is about 1% of full scale.
        QVERIFY(std::abs(int(w.samples.last())) < 328);
    }
};

QTEST_GUILESS_MAIN(tst_ClickSounds)
#include "tst_clicksounds.moc"

/*
 * Builds small wave files byte by byte, has WaveSound read them from disk, and compares the
 * answer, the samples and the rate. Both the files and the expected samples are written in
 * little-endian order whatever the machine, so they can be compared as plain bytes.
 */
#include "FixtureFile.h"
#include "authoring/WaveSound.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// The click sounds as the tool reads them: any common PCM wave, as 16-bit mono.
class tst_WaveSound : public QObject
{
    Q_OBJECT

private:
    // A RIFF wave with one "fmt " chunk and one "data" chunk holding `data`.
    static QByteArray wave(
        int format, int channels, int rate, int bits, const QByteArray &data, qint64 claimed = -1)
    {
        // The 16 bytes of a PCM "fmt " chunk: format, channels, rate, bytes per second, bytes per
        // frame, bits per sample. 16-bit stereo at 44100 gives 44100 * 2 * 16 / 8 = 176400 bytes
        // per second and 4 per frame.
        QByteArray fmt(16, '\0');
        qToLittleEndian<quint16>(quint16(format), fmt.data());
        qToLittleEndian<quint16>(quint16(channels), fmt.data() + 2);
        qToLittleEndian<quint32>(quint32(rate), fmt.data() + 4);
        qToLittleEndian<quint32>(quint32(rate * channels * bits / 8), fmt.data() + 8);
        qToLittleEndian<quint16>(quint16(channels * bits / 8), fmt.data() + 12);
        qToLittleEndian<quint16>(quint16(bits), fmt.data() + 14);
        QByteArray size(4, '\0');
        // A negative claim writes the true size; another value goes into the header as it is while
        // the data stays the same.
        qToLittleEndian<quint32>(quint32(claimed < 0 ? data.size() : claimed), size.data());
        // The length 20 is spelt out because the literal holds zero bytes and would otherwise be
        // cut at the first. The RIFF size stays zero, so the rows that succeed also show that the
        // reader does not depend on it.
        return QByteArray("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20) + fmt + "data" + size + data;
    }

    static QByteArray samples(std::initializer_list<qint16> values)
    {
        QByteArray out;
        for (qint16 v : values) {
            char two[2];
            qToLittleEndian<qint16>(v, two);
            // The length is given because either byte may be zero, as both are for the sample 0.
            out.append(two, 2);
        }
        return out;
    }

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("pcm"); // 16-bit mono
        QTest::addColumn<int>("rate");
        const QByteArray three = samples({1000, -2000, 3000});
        QTest::newRow("16-bit mono, as it is")
            << wave(1, 1, 8000, 16, three) << true << three << 8000;
        // 8-bit samples are unsigned with their middle at 0x80, so each becomes (byte - 128) *
        // 256: 0x80 gives 0, 0xff gives 32512 and 0x00 gives -32768.
        QTest::newRow("8-bit, widened") << wave(1, 1, 11025, 8, QByteArray("\x80\xff\x00", 3))
                                        << true << samples({0, 127 * 256, -128 * 256}) << 11025;
        // Each left and right pair becomes its mean: (1000 + 3000) / 2 = 2000 and (-4000 + 0) / 2
        // = -2000. The rate stays, as it counts frames.
        QTest::newRow("stereo, mixed down")
            << wave(1, 2, 44100, 16, samples({1000, 3000, -4000, 0})) << true
            << samples({2000, -2000}) << 44100;
        // The header claims 600 bytes where 6 follow; the reader takes the three samples that are
        // there.
        QTest::newRow("data shorter than it claims")
            << wave(1, 1, 8000, 16, three, 600) << true << three << 8000;
        // From here on the files are refused: read() answers false, with no samples and a rate of
        // 0.
        QTest::newRow("floating point")
            << wave(3, 1, 8000, 32, QByteArray(8, '\0')) << false << QByteArray() << 0;
        QTest::newRow("24-bit") << wave(1, 1, 8000, 24, QByteArray(6, '\0')) << false
                                << QByteArray() << 0;
        QTest::newRow("not a wave")
            << QByteArray("ID3\x04 an mp3 perhaps") << false << QByteArray() << 0;
    }

    void reads()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, read);
        QFETCH(QByteArray, pcm);
        QFETCH(int, rate);
        QTemporaryDir dir;
        WaveSound sound;
        QCOMPARE(sound.read(writeFixtureFile(dir.filePath(QStringLiteral("s.wav")), file)), read);
        QCOMPARE(sound.samples(), pcm);
        QCOMPARE(sound.sampleRate(), rate);
    }
};

QTEST_APPLESS_MAIN(tst_WaveSound)
#include "tst_wavesound.moc"

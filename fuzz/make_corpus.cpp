// Writes the seed corpus under <folder>/<target>/ with our own writers: small
// files that reach every branch the fuzzer should start from.
//   make_corpus fuzz/corpus
#include "AgentFormat.h"
#include "ProjectDocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cstdio>

namespace {

// Returns false on a short write as well as on a failed open; a folder that could not be made
// shows up as the failed open.
bool save(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The agent fuzz target's compact input: thirty header values, then the pictures.
QByteArray agentSeed(const char *format)
{
    // The magenta border keeps the top-left pixel, whose colour the outline treats as background.
    QImage skin = filled(8, 6, qRgb(255, 0, 255));
    // Odd rows run from column 2 to 6 and even rows from 2 to 5, so the ragged right edge cannot
    // become a single rectangle.
    for (int y = 1; y < 5; ++y)
        for (int x = 2; x < 6 + (y % 2); ++x)
            skin.setPixel(x, y, qRgb(20, 90, 160));
    QByteArray pictures[10];
    for (int k = 1; k <= 7; ++k)
        pictures[k] = encoded(filled(3, 2, qRgb(30 * k, 200, 40)), format);
    pictures[AgentFormat::Skin] = encoded(skin, format);
    pictures[AgentFormat::Eyes] = encoded(filled(2, 1, qRgb(255, 255, 255)), format);

    // Record r is stored at values[r - 1]; entries not listed here start at zero.
    qint32 values[AgentFormat::HeaderRecords]
        = {45, 30, 60, 15, 45, 15, 30, 30, 45, 30, 10, 2, 95, 80, 3148, 28639, 18974, 35, 0, 0};
    qint32 end = qint32(AgentFormat::HeaderBytes);
    QByteArray tail;
    // Ends are running totals that count the header block first: pictures of 100 and 80 bytes
    // would end at HeaderBytes + 100 and HeaderBytes + 180. The tail must therefore be joined in
    // the same order.
    for (int k = 1; k <= AgentFormat::Pictures; ++k) {
        values[AgentFormat::FirstPictureEnd + k - 2] = end += qint32(pictures[k].size());
        tail += pictures[k];
    }
    values[AgentFormat::EyesWander - 1] = 1;
    QByteArray seed(sizeof values, '\0');
    // The target copies four little-endian bytes per record, so the host's own byte order must not
    // leak in.
    for (int r = 0; r < AgentFormat::HeaderRecords; ++r)
        qToLittleEndian(values[r], seed.data() + 4 * r);
    return seed + tail;
}

// The outline fuzz target's input: format, width - 1, height - 1, pixel bytes.
QByteArray outlineSeed(quint8 format, quint8 width, quint8 height, const QByteArray &pixels)
{
    // The target computes 1 + byte % 200 for the width and 1 + byte % 48 for the height, so 20 is
    // stored as 19 and read back as 20. Larger sizes would wrap round.
    return QByteArray(1, char(format)) + char(width - 1) + char(height - 1) + pixels;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: make_corpus <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // Each save() runs before its result is combined, so one failure does not keep the later seeds
    // from being written.
    bool ok = true;

    ProjectDocument empty;
    ok &= save(root + "/fuzz_project", "no-pages.Ovd", *empty.encode());
    ProjectDocument show;
    // The accented letter takes the text outside ASCII and so through the code page mapping.
    show.title = QStringLiteral("Nile café");
    show.secondTitle = QStringLiteral("Class 5B");
    show.welcomePage = QStringLiteral("w.htm");
    show.music = QStringLiteral("m.mp3");
    show.backgroundColour = 0x12B5D8;
    show.agentFile = QStringLiteral("Orvi.Agent");
    show.voice = QStringLiteral("2");
    show.speed = 150;
    show.pages = {{QStringLiteral("One"), QStringLiteral("p1.htm")},
        {QStringLiteral("Two"), QStringLiteral("p2.htm")}};
    ok &= save(root + "/fuzz_project", "two-pages.Ovd", *show.encode());

    ok &= save(root + "/fuzz_agent", "png.bin", agentSeed("PNG"));
    ok &= save(root + "/fuzz_agent", "bmp.bin", agentSeed("BMP"));

    // Four pixels fill 16 bytes and a row takes 80, so each row repeats them five times:
    // background, two differing pixels, background.
    ok &= save(root + "/fuzz_outline", "rgb32.bin",
        outlineSeed(0, 20, 3,
            QByteArray::fromHex("ff00ffff"
                                "a05a14ff"
                                "a05a14ff"
                                "ff00ffff")));
    // The first two pixels both have zero alpha and become equal once premultiplied; the other two
    // differ from them. Seventy pixels are not a multiple of four, so the second row starts two
    // pixels further into the pattern.
    ok &= save(root + "/fuzz_outline", "argb-alpha.bin",
        outlineSeed(1, 70, 2,
            QByteArray::fromHex("00000000"
                                "ffffff00"
                                "00000080"
                                "000000ff")));
    // Format 7 is Indexed8 in the target's list, so the pixel bytes are indices into its colour
    // table.
    ok &= save(root + "/fuzz_outline", "indexed.bin", outlineSeed(7, 9, 4, "\x01\x02\x02\x01\x00"));
    if (!ok)
        fprintf(stderr, "cannot write the corpus under %s\n", argv[1]);
    return ok ? 0 : 1;
}

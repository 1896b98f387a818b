/*
 * Builds an agent file for tests: thirty 32-bit numbers in a 4000-byte header, then nine PNG
 * pictures end to end. The sample values and pictures are set first, then laid out as one run of
 * logical bytes, and each of those is finally spread over a record of its own in the file.
 */
#include "AgentFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtEndian>
#include <random>

namespace {
constexpr int RecordSize = 128;
constexpr int HeaderBytes = 4000;
} // namespace

AgentFixture AgentFixture::small()
{
    AgentFixture f;
    // eyes home, limits right/left/lower/upper (twips)
    f.record(1) = 450;
    f.record(2) = 300;
    f.record(3) = 480;
    f.record(4) = 420;
    f.record(5) = 330;
    f.record(6) = 270;
    // mouth rectangle and its eight settings
    f.record(7) = 600;
    f.record(8) = 750;
    f.record(9) = 300;
    f.record(10) = 150;
    for (int i = 0; i < 8; ++i)
        f.record(11 + i) = 10 * (i + 1) - 30;
    // face position
    f.record(19) = 300;
    f.record(20) = 150;
    f.record(30) = 1;

    const QColor faces[7]
        = {Qt::yellow, Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::gray, Qt::darkYellow};
    for (int k = 1; k <= 7; ++k)
        f.pictures[k] = png(filled(40, 30, faces[k - 1]));
    f.pictures[8] = png(smallSkin());
    f.pictures[9] = png(filled(30, 10, Qt::white));
    return f;
}

QByteArray AgentFixture::logicalBytes() const
{
    // Works on a copy, so the computed picture ends do not change the fixture's own header.
    std::array<qint32, 30> values = header;
    if (!keepPictureEnds) {
        qint32 end = HeaderBytes;
        for (int k = 1; k <= 9; ++k) {
            // Each end is an offset from the start of the header: pictures of 100 and 250 bytes
            // put 4100 in record 21 and 4350 in record 22.
            end += qint32(pictures[k].size());
            values[20 + k - 1] = end;
        }
    }
    QByteArray bytes(HeaderBytes, '\0');
    // Record r starts at (r - 1) * 128, so the last number ends at 29 * 128 + 4 = 3716, inside the
    // header; the gaps stay zero.
    for (int r = 1; r <= 30; ++r)
        qToLittleEndian<qint32>(values[r - 1], bytes.data() + (r - 1) * RecordSize);
    for (int k = 1; k <= 9; ++k)
        bytes += pictures[k];
    return bytes;
}

QByteArray AgentFixture::fileBytes() const
{
    const QByteArray logical = logicalBytes();
    QByteArray file(logical.size() * RecordSize, '\0');
    std::mt19937 ignored(noise);
    // Only the first byte of each 128-byte record carries data, so logical byte 5 lands at offset
    // 640. With a noise of 0 the other 127 stay zero; any other value seeds the generator, and the
    // same seed gives the same file.
    for (qsizetype i = 0; i < logical.size(); ++i) {
        char *record = file.data() + i * RecordSize;
        record[0] = logical[i];
        if (noise != 0)
            for (int b = 1; b < RecordSize; ++b)
                record[b] = char(ignored());
    }
    return file;
}

QString AgentFixture::write(const QString &folder, const QString &name) const
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // A failed write gives a warning, and the path is returned all the same.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(fileBytes()) < 0)
        qWarning("fixture: cannot write %s", qPrintable(path));
    return path;
}

QByteArray AgentFixture::png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage AgentFixture::filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage AgentFixture::smallSkin()
{
    QImage skin = filled(100, 80, Qt::magenta);
    QPainter painter(&skin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x60, 0xA0));
    // Drawn without antialiasing, so the skin holds just two colours: the shape's, and magenta in
    // the margin and corners around it.
    painter.drawRoundedRect(QRect(10, 5, 80, 70), 20, 20);
    return skin;
}

// The outline scan against the plain rule: each pixel unlike the top-left one
// (compared premultiplied) lies in exactly one rectangle, and no other does.
//
// Input: a format choice, width and height (kept small, so a run stays fast),
// then the pixel bytes, repeated to fill the picture.
#include "FuzzInput.h"
#include "SkinOutline.h"

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const QImage::Format Formats[]
    = {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
        QImage::Format_RGB888, QImage::Format_RGB16, QImage::Format_Grayscale8,
        QImage::Format_RGBA8888, QImage::Format_Indexed8, QImage::Format_Mono};

QImage skinFrom(const uint8_t *data, size_t size)
{
    const QImage::Format format = Formats[data[0] % std::size(Formats)];
    const int width = 1 + data[1] % 200;
    const int height = 1 + data[2] % 48;
    data += 3;
    size -= 3;
    QImage skin(width, height, format);
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        QList<QRgb> colours;
        for (int i = 0; i < (format == QImage::Format_Mono ? 2 : 256); ++i)
            colours.append(qRgba(i * 37, i * 11, i * 5, i % 3 ? 255 : 0));
        skin.setColorTable(colours);
    }
    size_t at = 0;
    for (int y = 0; y < height; ++y) {
        uchar *line = skin.scanLine(y);
        for (qsizetype i = 0; i < skin.bytesPerLine(); ++i)
            line[i] = size ? data[at++ % size] : 0;
        // A picture decoder never leaves the unused byte of an RGB32 pixel unset.
        if (format == QImage::Format_RGB32)
            for (int x = 0; x < width; ++x)
                reinterpret_cast<quint32 *>(line)[x] |= 0xFF000000u;
    }
    return skin;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInput::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const QImage skin = skinFrom(data, size);
    const QRegion outline = SkinOutline::region(skin);
    FUZZ_CHECK(SkinOutline::rectangleCount(skin) == outline.rectCount());

    const QImage plain = skin.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto at = [&](int x, int y) {
        return reinterpret_cast<const quint32 *>(plain.constScanLine(y))[x];
    };
    const quint32 key = at(0, 0);
    std::vector<int> covered(size_t(skin.width() * skin.height()), 0);
    for (const QRect &r : outline) {
        FUZZ_CHECK(QRect(QPoint(0, 0), skin.size()).contains(r));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++covered[size_t(y * skin.width() + x)];
    }
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x)
            FUZZ_CHECK(covered[size_t(y * skin.width() + x)] == (at(x, y) != key ? 1 : 0));
    return 0;
}

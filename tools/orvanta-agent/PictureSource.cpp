/*
 * Produces the encoded bytes of one picture, and for a skin makes sure that its top-left pixel has
 * the transparent colour. load() draws an SVG or reads another image file, then passes what must
 * be re-encoded through png(), with flattened() first for a skin that has transparency. The skin
 * check decodes the finished bytes, so it tests what will really be stored. On failure *bytes may
 * already have been changed.
 */
#include "PictureSource.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

namespace {

bool fail(QString *error, const QString &path, const QString &what)
{
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), what);
    return false;
}

} // namespace

QImage PictureSource::flattened(const QImage &skin, QColor key)
{
    const QImage source = skin.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    // key.rgb() has full alpha, so it compares directly with opaque pixels. Flipping the lowest
    // blue bit gives the nearest substitute: 255,0,255 becomes 255,0,254.
    const QRgb keyRgb = key.rgb();
    // The character's own pixels never take the key colour, or they would turn into holes.
    const QRgb nudged = qRgb(qRed(keyRgb), qGreen(keyRgb), qBlue(keyRgb) ^ 1);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 127 becomes the key colour, while 128 keeps the pixel's own colour at full
            // opacity.
            if (qAlpha(in[x]) < 128) {
                line[x] = keyRgb;
            } else {
                const QRgb opaque = in[x] | 0xFF000000u;
                line[x] = opaque == keyRgb ? nudged : opaque;
            }
        }
    }
    return out;
}

QByteArray PictureSource::png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // smallest file: the agent file is 128 times its data
    writer.write(image);
    return bytes;
}

bool PictureSource::load(
    const QString &path, bool isSkin, QColor key, QByteArray *bytes, QString *error)
{
    QImage image;
    // The file name's ending decides the route, not the content.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return fail(error, path, tr("not an SVG drawing that can be read"));
        image = QImage(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter);
        painter.end();
        *bytes = png(isSkin ? flattened(image, key) : image);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(error, path, file.errorString());
        *bytes = file.readAll();
        QBuffer buffer(bytes);
        QImageReader reader(&buffer);
        // Decoding proves the file readable and shows whether it has alpha; otherwise the original
        // bytes stay untouched.
        if (!reader.read(&image))
            return fail(
                error, path, tr("not a picture that can be read: %1").arg(reader.errorString()));
        if (isSkin && image.hasAlphaChannel())
            *bytes = png(flattened(image, key));
    }
    if (isSkin) {
        QImage packed;
        packed.loadFromData(*bytes);
        // A flattened skin whose corner is opaque fails here too, since flattening moved that
        // pixel off the key colour.
        if (packed.pixel(0, 0) != key.rgb())
            return fail(error, path,
                tr("the top-left pixel must have the transparent colour %1").arg(key.name()));
    }
    return true;
}

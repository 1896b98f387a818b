/*
 * Decodes a picture from a file or from bytes in memory, with both ways meeting in one helper that
 * works on a QImageReader. The size is checked twice, as announced before decoding and as decoded
 * afterwards, and the result is handed over only when both pass. The caller's picture is emptied
 * first, so after a failure it is empty, not the previous one.
 */
#include "AgentPicture.h"

#include "Fail.h"
#include "PlainFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

namespace {

// The reader's device stays open, so a failed decode can still say what it was.
bool decode(QImageReader &reader, QImage *picture, QString *error)
{
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return fail(error, AgentPicture::tr("holds no picture in a format that can be read"));
    // A top-down bitmap announces a negative height; it decodes to the same
    // number of rows. The decoded size is checked too, for formats that announce none.
    const auto tooLarge = [&](QSize size) {
        // Widened before qAbs, because the smallest 32-bit integer has no positive counterpart in
        // 32 bits.
        const qint64 width = qAbs(qint64(size.width()));
        const qint64 height = qAbs(qint64(size.height()));
        if (width <= AgentPicture::MaxSide && height <= AgentPicture::MaxSide)
            return false;
        fail(error,
            AgentPicture::tr("is a picture of %1 x %2 pixels, larger than %3 x %3")
                .arg(width)
                .arg(height)
                .arg(AgentPicture::MaxSide));
        return true;
    };
    // A format that announces no size gives -1 x -1 here, which counts as 1 x 1 and passes; the
    // check after decoding catches it.
    if (tooLarge(reader.size()))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        QIODevice *device = reader.device();
        // The failed decode has moved the read position, so the device goes back to its start
        // before the format is recognised again for the message.
        const QByteArray format
            = device && device->seek(0) ? QImageReader::imageFormat(device) : QByteArray();
        return fail(error,
            AgentPicture::tr("cannot be decoded as %1: %2")
                .arg(QString::fromLatin1(format).toUpper(), reader.errorString()));
    }
    if (tooLarge(image.size()))
        return false;
    *picture = image;
    return true;
}

} // namespace

bool AgentPicture::load(const QString &path, QImage *picture, QString *error)
{
    *picture = QImage();
    // Success, not an error: an empty path is what an empty range of the agent file leaves behind.
    if (path.isEmpty())
        return true;
    QFile file(path);
    QString why;
    if (!PlainFile::open(file, QIODevice::ReadOnly, &why))
        return fail(error, tr("cannot be read: %1").arg(why));
    QImageReader reader(&file);
    return decode(reader, picture, error);
}

bool AgentPicture::load(const QByteArray &bytes, QImage *picture, QString *error)
{
    *picture = QImage();
    if (bytes.isEmpty())
        return true;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader, picture, error);
}

#include "AgentPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AgentPicture", text);
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// The reader's device stays open, so a failed decode can still say what it was.
bool decode(QImageReader &reader, QImage *picture, QString *error)
{
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return fail(error, tr("holds no picture in a format that can be read"));
    const QSize size = reader.size();
    if (size.width() > AgentPicture::MaxSide || size.height() > AgentPicture::MaxSide)
        return fail(error,
            tr("is a picture of %1 x %2 pixels, larger than %3 x %3")
                .arg(size.width())
                .arg(size.height())
                .arg(AgentPicture::MaxSide));
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        QIODevice *device = reader.device();
        const QByteArray format
            = device && device->seek(0) ? QImageReader::imageFormat(device) : QByteArray();
        return fail(error,
            tr("cannot be decoded as %1: %2")
                .arg(QString::fromLatin1(format).toUpper(), reader.errorString()));
    }
    *picture = image;
    return true;
}

} // namespace

bool AgentPicture::load(const QString &path, QImage *picture, QString *error)
{
    *picture = QImage();
    if (path.isEmpty())
        return true;
    QImageReader reader(path);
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

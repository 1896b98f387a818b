#include "AgentPicture.h"

#include <QCoreApplication>
#include <QFile>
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

} // namespace

bool AgentPicture::load(const QString &path, QImage *picture, QString *error)
{
    *picture = QImage();
    if (path.isEmpty())
        return true;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return fail(error, tr("holds no picture in a format that can be read"));
    const QSize size = reader.size();
    if (size.width() > MaxSide || size.height() > MaxSide)
        return fail(error,
            tr("is a picture of %1 x %2 pixels, larger than %3 x %3")
                .arg(size.width())
                .arg(size.height())
                .arg(MaxSide));
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        QFile file(path);
        const QByteArray format
            = file.open(QIODevice::ReadOnly) ? QImageReader::imageFormat(&file) : QByteArray();
        return fail(error,
            tr("cannot be decoded as %1: %2")
                .arg(QString::fromLatin1(format).toUpper(), reader.errorString()));
    }
    *picture = image;
    return true;
}

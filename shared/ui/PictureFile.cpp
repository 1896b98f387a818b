/*
 * Reads one image file through QImageReader into a QImage; on failure the caller's picture stays
 * untouched and the reason is handed over if asked for.
 */
#include "PictureFile.h"

#include <QImageReader>

namespace PictureFile {

bool read(const QString &path, QImage *picture, QString *error)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    *picture = std::move(image);
    return true;
}

} // namespace PictureFile

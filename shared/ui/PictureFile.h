#pragma once

#include <QImage>
#include <QString>

// Loads a picture the way users expect of a photo or drawing: the format is
// recognised from the content, whatever the name says, and a camera's
// orientation is applied.
namespace PictureFile {

// False, with *error saying why, when the file holds no picture that can be shown.
bool read(const QString &path, QImage *picture, QString *error = nullptr);

} // namespace PictureFile

#pragma once

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QString>

// Turns a maker's picture file into the bytes an agent file carries. An SVG is
// drawn at its own size into a PNG; other images go in as they are. A skin with
// an alpha channel is flattened onto its transparent colour with hard edges, so
// its outline is exact: half-covered pixels and more belong to the character.
class PictureSource
{
    Q_DECLARE_TR_FUNCTIONS(PictureSource)

public:
    static bool load(
        const QString &path, bool isSkin, QColor key, QByteArray *bytes, QString *error);

    static QImage flattened(const QImage &skin, QColor key);
    static QByteArray png(const QImage &image);
};

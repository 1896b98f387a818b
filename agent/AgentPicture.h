#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

// Decodes one agent picture. The file it reads has no image extension, so the
// loader recognises the format from the content.
class AgentPicture
{
    Q_DECLARE_TR_FUNCTIONS(AgentPicture)

public:
    // Larger pictures are refused before decoding: a damaged header must not make
    // a few bytes claim gigabytes of pixels.
    static constexpr int MaxSide = 4096;
    // The most bytes a picture of that size takes: four bytes a pixel, and room
    // for headers. A range claiming more is refused before anything is read,
    // since a sparse file can hold a gigabyte that takes minutes to read.
    static constexpr qint64 MaxBytes = qint64(MaxSide) * MaxSide * 4 + (1 << 20);

    // An empty path gives an empty picture. False when the bytes are no image the
    // loader recognises or cannot be decoded; *error then completes a sentence
    // whose subject is the picture ("holds no picture ...").
    static bool load(const QString &path, QImage *picture, QString *error);
    // The same from the picture's bytes in memory; empty bytes give an empty picture.
    static bool load(const QByteArray &bytes, QImage *picture, QString *error);
};

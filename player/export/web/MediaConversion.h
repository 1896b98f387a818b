#pragma once

#include <QCoreApplication>
#include <QString>

// Makes a show's music and start video into files every current browser
// plays: sound as Opus in Ogg, video as VP8 and Opus in WebM. What browsers
// play already is left as it is, apart from uncompressed sound, which would
// make the folder too large to mail.
class MediaConversion
{
    Q_DECLARE_TR_FUNCTIONS(MediaConversion)

public:
    enum class Kind { Sound, Video };

    // Whether the file is kept as it is, by its extension.
    static bool playsAsItIs(const QString &path, Kind kind);
    // The extension a converted file takes: "ogg" or "webm".
    static QString convertedExtension(Kind kind);

    // False, with *error naming the file, when it cannot be decoded or the
    // new file cannot be written.
    static bool convert(const QString &source, const QString &target, Kind kind, QString *error);
};

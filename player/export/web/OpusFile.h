#pragma once

#include <QByteArray>
#include <QString>

// Speech as an Opus file in an Ogg stream, which every current browser plays:
// a page's reading takes a few kilobytes a second, clear for a voice. Its
// time 0 is the first sample, so the timeline made with the samples holds.
class OpusFile
{
public:
    static constexpr int Bitrate = 16000;

    // samples: 16-bit mono at sampleRate. False, with *error, when the file
    // could not be made (a full disk, no Opus encoder).
    static bool write(
        const QString &path, const QByteArray &samples, int sampleRate, QString *error);
};

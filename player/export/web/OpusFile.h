#pragma once

#include "MediaPipeline.h"

#include <QByteArray>
#include <QString>

// Speech as an Opus file in an Ogg stream, which every current browser plays:
// a page's reading takes a few kilobytes a second, clear for a voice. Its
// time 0 is the first sample, so the timeline made with the samples holds.
// The samples are encoded as they are given, so a reading of any length
// takes little memory.
class OpusFile
{
public:
    static constexpr int Bitrate = 16000;

    // samples: 16-bit mono at sampleRate. False, with *error, when the file
    // could not be started (no Opus encoder).
    bool open(const QString &path, int sampleRate, QString *error);
    // Appended to what came before; false, with *error, when the file could
    // not be written (a full disk).
    bool add(const QByteArray &samples, QString *error);
    // Ends the stream and waits until the file is whole.
    bool finish(QString *error);

private:
    bool fail(const QString &why, QString *error);

    MediaPipeline m_pipeline;
    QString m_path;
    int m_sampleRate = 0;
    qint64 m_samples = 0;
};

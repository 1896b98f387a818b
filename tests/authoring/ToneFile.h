#pragma once

#include "MediaPipeline.h"

#include <QFile>
#include <QString>

// A sound file of a 440 Hz tone made by GStreamer's encoders, as a narration
// a teacher chooses; false when GStreamer lacks the encoder.
inline bool writeToneFile(const QString &path, const char *encoder, int seconds = 1)
{
    MediaPipeline pipeline;
    const bool made
        = pipeline.build(QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=1000 "
                                        "! audio/x-raw,rate=48000,channels=1 ! audioconvert "
                                        "! %2 ! filesink location=\"%3\"")
                             .arg(48 * seconds)
                             .arg(QLatin1String(encoder), path))
        && pipeline.run();
    if (!made)
        qWarning("%s", qPrintable(pipeline.error()));
    return made && QFile(path).size() > 0;
}

#pragma once

#include "VideoFormat.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

// Makes a show into one video file, as it plays from its start: the start
// video, then the main window with each page in turn from the project's
// welcome page (or its first page when it has none), read aloud by the
// agent, its mouth and the read-along marks placed by the speech's own
// timeline, the music under the voice. Each sentence read is a caption,
// written beside the video as WebVTT or burnt into its frames. The files are
// written beside their names and take the names only once they are complete;
// whatever fails, no half file is left, and a run that was killed is cleared
// up by the next one. Needs no display (the offscreen platform) and no sound
// server.
class VideoExport
{
    Q_DECLARE_TR_FUNCTIONS(VideoExport)

public:
    enum class Captions {
        File, // "My Show.vtt" beside "My Show.webm"
        Burn, // drawn into the frames, no file
    };

    struct Settings
    {
        QString output; // ending in .webm or .mp4
        QString project;
        QSize size {1280, 720};
        int framesPerSecond = 25;
        VideoFormat::Quality quality = VideoFormat::Quality::Standard;
        Captions captions = Captions::File;
    };

    // The largest frame made: 8K UHD.
    static constexpr QSize LargestSize {7680, 4320};

    // Tells how far it is: a line such as "page 2 of 5, 40 %" (ExportLine).
    using Progress = std::function<void(const QString &line)>;

    // False, with errorString() naming the cause, when the video could not be
    // made; cancelled turning true stops it, leaving nothing behind.
    bool run(const Settings &settings, const Progress &progress = {},
        const std::atomic<bool> *cancelled = nullptr);

    QString errorString() const { return m_error; }
    // The length of the video made, in milliseconds.
    qint64 durationMs() const { return m_durationMs; }
    // The captions file made beside it; "" when they were burnt in.
    QString captionsPath() const { return m_captionsPath; }

private:
    QString m_error;
    QString m_captionsPath;
    qint64 m_durationMs = 0;
};

#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QString>
#include <optional>

// What kind of video file a name asks for, and the GStreamer elements that
// make it: WebM (VP9 or VP8, with Opus) for ".webm", MP4 (H.264 with AAC) for
// ".mp4". Elements are checked before anything is written, so a missing
// encoder is named with the package that brings it.
struct VideoFormat
{
    Q_DECLARE_TR_FUNCTIONS(VideoFormat)

public:
    // How many bits the pictures and the sound may take: small for uploading
    // where files are capped (about a third of standard, text still sharp),
    // high for showing on a large screen.
    enum class Quality { Small, Standard, High };

    QString name; // "WebM", "MP4"
    // gst-launch descriptions of the elements, properties included.
    QString videoEncoder;
    QString audioEncoder;
    QString muxer;
    // Where an MP4 muxer keeps the pictures while it puts its index first, so
    // the video plays as it downloads; "" for none.
    QString muxerScratch;

    // The format for the file name; nothing, with *error, for another
    // extension or when an element is missing. The picture's bit rate
    // follows the frame size and the quality.
    static std::optional<VideoFormat> forFile(
        const QString &fileName, const QSize &frameSize, Quality quality, QString *error);

    // "small", "standard", "high": the names the command line takes.
    static QString qualityName(Quality quality);
    static std::optional<Quality> qualityNamed(const QString &name);
};

/*
 * Chooses the GStreamer elements for a file name and writes them out as pipeline text for the
 * encoder to insert. The extension decides the container, then for video, sound and muxer the
 * first installed element of a list is taken, and its properties are filled in from the frame size
 * and the number of processor threads. Nothing is created or written here; elements are only
 * looked up in GStreamer's registry.
 */
#include "VideoFormat.h"

#include "CheckedFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <vector>

#include <gst/gst.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VideoFormat", text);
}

// One candidate for a part of the pipeline; its place in the list is its rank.
struct Element
{
    const char *factory;
    const char *package; // the Debian package that brings it
};

// The first element of the list that this computer has; null when none,
// with the packages that bring them added to *packages.
const char *firstInstalled(const std::vector<Element> &elements, QString *packages)
{
    // With neither video encoder for WebM present, the text grows to "gstreamer1.0-plugins-good
    // (vp9enc) or gstreamer1.0-plugins-good (vp8enc)". The lookup returns a reference, which is
    // given back since only the name is needed.
    for (const Element &e : elements) {
        if (GstElementFactory *factory = gst_element_factory_find(e.factory)) {
            gst_object_unref(factory);
            return e.factory;
        }
        if (!packages->isEmpty())
            *packages += tr(" or ");
        *packages
            += QStringLiteral("%1 (%2)").arg(QLatin1String(e.package), QLatin1String(e.factory));
    }
    return nullptr;
}

} // namespace

std::optional<VideoFormat> VideoFormat::forFile(
    const QString &fileName, const QSize &frameSize, QString *error)
{
    // The registry can be searched only once GStreamer is initialised, and this may run before any
    // encoder is opened.
    gst_init(nullptr, nullptr);
    // Only what follows the last dot counts, in any case: "show.final.MP4" is an MP4.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const bool webm = extension == u"webm";
    if (!webm && extension != u"mp4") {
        *error = tr("A video can be made as WebM (a name ending in .webm) or MP4 (a name ending "
                    "in .mp4), not as \"%1\".")
                     .arg(QFileInfo(fileName).fileName());
        return std::nullopt;
    }
    // About three bits for every ten pixels of a frame: sharp text, small files.
    const int kbits
        = qBound(300, int(qint64(frameSize.width()) * frameSize.height() * 25 / 10000), 20000);
    // Held between 1 and 8, whatever number the system reports.
    const int threads = qBound(1, QThread::idealThreadCount(), 8);

    // Each part from the first of its elements that this computer has.
    using Choice = std::vector<Element>;
    // The order is video encoder, sound encoder, muxer, and the indexes into chosen below rely on
    // it.
    const std::array<Choice, 3> parts = webm
        ? std::array<Choice, 3> {Choice {{"vp9enc", "gstreamer1.0-plugins-good"},
                                     {"vp8enc", "gstreamer1.0-plugins-good"}},
            Choice {{"opusenc", "gstreamer1.0-plugins-base"},
                {"vorbisenc", "gstreamer1.0-plugins-base"}},
            Choice {{"webmmux", "gstreamer1.0-plugins-good"}}}
        : std::array<Choice, 3> {Choice {{"x264enc", "gstreamer1.0-plugins-ugly"}},
            Choice {{"avenc_aac", "gstreamer1.0-libav"}},
            Choice {{"mp4mux", "gstreamer1.0-plugins-good"}}};
    VideoFormat format;
    format.name = webm ? QStringLiteral("WebM") : QStringLiteral("MP4");
    std::array<const char *, 3> chosen {};
    for (size_t i = 0; i < parts.size(); ++i) {
        QString missing;
        chosen[i] = firstInstalled(parts[i], &missing);
        // Stops at the first part without an element, so the message names that part alone even if
        // others are missing too.
        if (!chosen[i]) {
            *error = tr("A %1 video cannot be made on this computer: GStreamer's %2 is not "
                        "installed.")
                         .arg(format.name, missing);
            return std::nullopt;
        }
    }
    const char *video = chosen[0];
    const char *audio = chosen[1];
    const char *muxer = chosen[2];

    // The VP8 and VP9 encoders take their bit rate in bits a second and x264enc takes kilobits,
    // hence the factor of 1000 in only two of the branches: 2304000 against 2304 for 1280x720. A
    // key frame comes at least every 250 frames, which is ten seconds at 25 a second.
    const QString v = QLatin1String(video);
    if (v == u"vp9enc")
        format.videoEncoder = QStringLiteral(
            "vp9enc deadline=1 cpu-used=8 row-mt=true threads=%1 lag-in-frames=0 end-usage=vbr "
            "target-bitrate=%2 keyframe-max-dist=250")
                                  .arg(threads)
                                  .arg(kbits * 1000);
    else if (v == u"vp8enc")
        format.videoEncoder = QStringLiteral("vp8enc deadline=1 cpu-used=8 threads=%1 "
                                             "lag-in-frames=0 end-usage=vbr target-bitrate=%2 "
                                             "keyframe-max-dist=250")
                                  .arg(threads)
                                  .arg(kbits * 1000);
    else
        format.videoEncoder
            = QStringLiteral("x264enc speed-preset=veryfast threads=%1 bitrate=%2 key-int-max=250 "
                             "! video/x-h264,profile=high ! h264parse")
                  .arg(threads)
                  .arg(kbits);
    // Opus and Vorbis go to the muxer as they are; AAC passes through a parser first, as H.264
    // does above.
    const QString a = QLatin1String(audio);
    if (a == u"opusenc")
        format.audioEncoder = QStringLiteral("opusenc bitrate=96000");
    else if (a == u"vorbisenc")
        format.audioEncoder = QStringLiteral("vorbisenc quality=0.4");
    else
        format.audioEncoder = QStringLiteral("avenc_aac bitrate=128000 ! aacparse");
    format.muxer = QLatin1String(muxer);
    // For WebM the path stays empty, and VideoEncoder then leaves the muxer's properties alone.
    // The path is made from the output's name, but the file itself is left to the muxer.
    if (format.muxer == u"mp4mux")
        format.muxerScratch = CheckedFile::scratchPath(fileName, QStringLiteral("faststart"));
    return format;
}

#include "VideoFormat.h"

#include "CheckedFile.h"
#include "GstRuntime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <vector>

#include <gst/gst.h>

namespace {

struct Element
{
    const char *factory;
    const char *package; // the Debian package that brings it
};

// The first element of the list that this computer has; null when none,
// with the packages that bring them added to *packages.
const char *firstInstalled(const std::vector<Element> &elements, QString *packages)
{
    for (const Element &e : elements) {
        if (GstElementFactory *factory = gst_element_factory_find(e.factory)) {
            gst_object_unref(factory);
            return e.factory;
        }
        if (!packages->isEmpty())
            *packages += VideoFormat::tr(" or ");
        *packages
            += QStringLiteral("%1 (%2)").arg(QLatin1String(e.package), QLatin1String(e.factory));
    }
    return nullptr;
}

// A show is mostly still pages: a small video keeps fewer whole pictures and
// spends few bits between the page changes, and fewer on the sound, mostly a
// voice. H.264 at a bit rate undershoots on still pages, so a small one is
// made at a constant quality instead (x264's own default, 23).
struct QualityBits
{
    int perTenThousandPixels; // kbit/s for every 10,000 pixels of a frame
    int leastKbits;
    int keyframeDistance; // in frames
    int opusBits;
    int aacBits;
    int x264Quality; // 0: at the bit rate
};

QualityBits bitsFor(VideoFormat::Quality quality)
{
    switch (quality) {
    case VideoFormat::Quality::Small:
        return {7, 150, 500, 48000, 96000, 23};
    case VideoFormat::Quality::High:
        return {50, 600, 250, 128000, 192000, 0};
    case VideoFormat::Quality::Standard:
        break;
    }
    return {25, 300, 250, 96000, 128000, 0};
}

} // namespace

QString VideoFormat::qualityName(Quality quality)
{
    switch (quality) {
    case Quality::Small:
        return QStringLiteral("small");
    case Quality::High:
        return QStringLiteral("high");
    case Quality::Standard:
        break;
    }
    return QStringLiteral("standard");
}

std::optional<VideoFormat::Quality> VideoFormat::qualityNamed(const QString &name)
{
    for (Quality q : {Quality::Small, Quality::Standard, Quality::High}) {
        if (name == qualityName(q))
            return q;
    }
    return std::nullopt;
}

std::optional<VideoFormat> VideoFormat::forFile(
    const QString &fileName, const QSize &frameSize, Quality quality, QString *error)
{
    if (!GstRuntime::start(error))
        return std::nullopt;
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const bool webm = extension == u"webm";
    if (!webm && extension != u"mp4") {
        *error = tr("A video can be made as WebM (a name ending in .webm) or MP4 (a name ending "
                    "in .mp4), not as \"%1\".")
                     .arg(QFileInfo(fileName).fileName());
        return std::nullopt;
    }
    const QualityBits bits = bitsFor(quality);
    // Standard: about three bits for every ten pixels of a frame, sharp text.
    const int kbits = qBound(bits.leastKbits,
        int(qint64(frameSize.width()) * frameSize.height() * bits.perTenThousandPixels / 10000),
        20000);
    const int threads = qBound(1, QThread::idealThreadCount(), 8);

    // Each part from the first of its elements that this computer has.
    using Choice = std::vector<Element>;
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

    const QString v = QLatin1String(video);
    if (v == u"vp9enc")
        format.videoEncoder = QStringLiteral(
            "vp9enc deadline=1 cpu-used=8 row-mt=true threads=%1 lag-in-frames=0 end-usage=vbr "
            "target-bitrate=%2 keyframe-max-dist=%3")
                                  .arg(threads)
                                  .arg(kbits * 1000)
                                  .arg(bits.keyframeDistance);
    else if (v == u"vp8enc")
        format.videoEncoder = QStringLiteral("vp8enc deadline=1 cpu-used=8 threads=%1 "
                                             "lag-in-frames=0 end-usage=vbr target-bitrate=%2 "
                                             "keyframe-max-dist=%3")
                                  .arg(threads)
                                  .arg(kbits * 1000)
                                  .arg(bits.keyframeDistance);
    else
        format.videoEncoder
            = QStringLiteral("x264enc speed-preset=veryfast threads=%1 %2 key-int-max=%3 "
                             "! video/x-h264,profile=high ! h264parse")
                  .arg(threads)
                  .arg(bits.x264Quality > 0
                          ? QStringLiteral("pass=qual quantizer=%1").arg(bits.x264Quality)
                          : QStringLiteral("bitrate=%1").arg(kbits))
                  .arg(bits.keyframeDistance);
    const QString a = QLatin1String(audio);
    if (a == u"opusenc")
        format.audioEncoder = QStringLiteral("opusenc bitrate=%1").arg(bits.opusBits);
    else if (a == u"vorbisenc")
        format.audioEncoder = QStringLiteral("vorbisenc quality=0.4");
    else
        format.audioEncoder = QStringLiteral("avenc_aac bitrate=%1 ! aacparse").arg(bits.aacBits);
    format.muxer = QLatin1String(muxer);
    if (format.muxer == u"mp4mux")
        format.muxerScratch = CheckedFile::scratchPath(fileName, QStringLiteral("faststart"));
    return format;
}

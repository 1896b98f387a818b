/*
 * Transcodes one media file through a GStreamer pipeline whose middle part is put in while it
 * runs. convert() builds the fixed ends, source and decoder on one side, muxer and file on the
 * other, and starts the run. For each stream the decoder finds, padAdded() asks branchFor() for an
 * encoder chain and links it between the two ends. A Branches on convert()'s stack takes the
 * pipeline and the kind to that callback and brings back what was linked or failed, to be read
 * once the run is over.
 */
#include "MediaConversion.h"

#include "DataFolder.h"
#include "MediaPipeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gst/gst.h>

#include <mutex>

namespace {

// Each stream the decoder finds is encoded and muxed; streams the target
// has no place for are left unlinked, which the decoder allows. Pads may
// come on more than one streaming thread at once.
struct Branches
{
    GstElement *pipeline = nullptr;
    // Borrowed like pipeline above: the MediaPipeline in convert() owns both.
    GstElement *muxer = nullptr;
    MediaConversion::Kind kind;
    // Held while a branch is added and linked and while the results below are set. convert() reads
    // them without it, after run() has stopped the streaming threads.
    std::mutex lock;
    int linked = 0;
    bool failed = false;
    QString why; // when a branch could not be built
};

// Null means the stream is to be left out: "video/x-raw" in a sound conversion, such as a cover
// picture, gets no branch. The queues give a branch threads of its own, so one stream waiting at
// the muxer does not hold up the other.
const char *branchFor(const QByteArray &media, MediaConversion::Kind kind)
{
    if (media.startsWith("audio/"))
        return kind == MediaConversion::Kind::Sound
            ? "queue ! audioconvert ! audioresample ! opusenc bitrate=64000 ! queue"
            : "queue ! audioconvert ! audioresample ! opusenc bitrate=48000 ! queue";
    if (media.startsWith("video/") && kind == MediaConversion::Kind::Video)
        return "queue ! videoconvert ! vp8enc deadline=100000 cpu-used=4 target-bitrate=600000"
               " keyframe-max-dist=120 ! queue";
    return nullptr;
}

void padAdded(GstElement *, GstPad *pad, gpointer data)
{
    auto *b = static_cast<Branches *>(data);
    GstCaps *caps = gst_pad_get_current_caps(pad);
    // A pad with nothing negotiated yet has no current caps, so what it could carry is asked
    // instead. Either call hands over a reference, dropped below once the name is copied.
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const QByteArray media = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    gst_caps_unref(caps);
    const char *description = branchFor(media, b->kind);
    if (!description)
        return;
    QString why;
    GstElement *branch = MediaPipeline::bin(QLatin1String(description), &why);
    const std::lock_guard<std::mutex> hold(b->lock);
    if (!branch) {
        b->failed = true;
        b->why = why;
        return;
    }
    // Elements link only inside the same bin, so the branch joins the pipeline before it is
    // linked. The pipeline is already running and does not start late arrivals, hence the state is
    // brought up by hand.
    gst_bin_add(GST_BIN(b->pipeline), branch);
    gst_element_sync_state_with_parent(branch);
    GstPad *sink = gst_element_get_static_pad(branch, "sink");
    const bool ok
        = gst_pad_link(pad, sink) == GST_PAD_LINK_OK && gst_element_link(branch, b->muxer);
    gst_object_unref(sink);
    if (ok)
        ++b->linked;
    else
        b->failed = true;
}

} // namespace

// Goes by the name alone and does not open the file: "Song.MP3" is kept, "song.wav" is converted.
bool MediaConversion::playsAsItIs(const QString &path, Kind kind)
{
    const QString extension = DataFolder::extensionOf(path).toLower();
    if (kind == Kind::Video)
        return extension == u"webm" || extension == u"mp4" || extension == u"m4v";
    static const QStringList compressed {QStringLiteral("ogg"), QStringLiteral("oga"),
        QStringLiteral("opus"), QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("aac"),
        QStringLiteral("webm")};
    return compressed.contains(extension);
}

// Has to agree with the muxer convert() picks for the same kind.
QString MediaConversion::convertedExtension(Kind kind)
{
    return kind == Kind::Video ? QStringLiteral("webm") : QStringLiteral("ogg");
}

bool MediaConversion::convert(
    const QString &source, const QString &target, Kind kind, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = tr("\"%1\" could not be made into a file browsers play: %2")
                         .arg(QDir::toNativeSeparators(source), why);
        return false;
    };
    MediaPipeline pipeline;
    // Nothing joins decoder and muxer in this description; padAdded() closes that gap for each
    // stream. The file names are set as properties afterwards, so a space or quote in them is not
    // parsed as pipeline syntax.
    if (!pipeline.build(
            QStringLiteral("filesrc name=source ! decodebin name=decoder  %1 name=muxer "
                           "! filesink name=file")
                .arg(kind == Kind::Video ? QStringLiteral("webmmux") : QStringLiteral("oggmux"))))
        return fail(pipeline.error());
    g_object_set(
        pipeline.element("source"), "location", QFile::encodeName(source).constData(), nullptr);
    g_object_set(
        pipeline.element("file"), "location", QFile::encodeName(target).constData(), nullptr);
    Branches branches;
    branches.pipeline = pipeline.pipeline();
    branches.muxer = pipeline.element("muxer");
    branches.kind = kind;
    g_signal_connect(pipeline.element("decoder"), "pad-added", G_CALLBACK(padAdded), &branches);
    const bool ran = pipeline.run();
    // Looked at before the result of the run: if the sound's branch failed but the picture's was
    // linked, the run could still reach its end.
    if (branches.failed)
        return fail(
            branches.why.isEmpty() ? tr("a stream of it could not be converted.") : branches.why);
    if (!ran)
        return fail(branches.linked
                ? pipeline.error()
                : (kind == Kind::Video ? tr("it holds no video.") : tr("it holds no sound.")));
    return true;
}

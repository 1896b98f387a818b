/*
 * Runs GStreamer pipelines and pulls what they decode out of appsinks. open() gives playbin a
 * sound bin and, for a valid frame size, a picture bin; next() then asks both sinks in turn until
 * a piece, the end or an error comes, and closes the decoder at the end or an error. The sinks'
 * short queues set the pace, so decoding goes on only while next() is called. fromMono() shares
 * none of this state: it feeds a pipeline of its own with one buffer and waits for the whole
 * result.
 */
#include "MediaDecoder.h"

#include "GstRuntime.h"
#include "VideoEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

QString soundCaps()
{
    return QStringLiteral("audio/x-raw,format=S16LE,rate=%1,channels=%2,layout=interleaved")
        .arg(VideoEncoder::SampleRate)
        .arg(VideoEncoder::Channels);
}

// Looks for the name given in the appsink descriptions, so the two must agree. The reference
// returned belongs to the caller; close() gives it back.
GstElement *sinkOf(GstElement *bin)
{
    return gst_bin_get_by_name(GST_BIN(bin), "sink");
}

// The bytes are copied, so they outlive the sample. A sample without a buffer, or one that cannot
// be mapped, gives an empty array.
QByteArray bytesOf(GstSample *sample)
{
    QByteArray bytes;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        bytes = QByteArray(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
        gst_buffer_unmap(buffer, &map);
    }
    return bytes;
}

// playbin's flags: video, audio, and no subtitles or visualisation; the
// conversions are ours (playbin's own would keep the picture's shape).
constexpr int PlayVideo = 0x1;
constexpr int PlayAudio = 0x2;
constexpr int NativeAudio = 0x20;
constexpr int NativeVideo = 0x40;

// How many buffers each sink holds before it blocks. Pictures are large: at 1280 by 720 one takes
// 3,686,400 bytes, so four come to nearly 15 MB.
constexpr int SoundPieces = 32;
constexpr int FramePieces = 4;

} // namespace

MediaDecoder::~MediaDecoder()
{
    close();
}

// Can be called again at no cost, as the destructor does after next() has closed: the sinks are
// set to null once given back. m_error stays as it is, because next() and errorString() read it
// afterwards.
void MediaDecoder::close()
{
    m_pipeline.close();
    if (m_pictures)
        gst_object_unref(m_pictures);
    if (m_sound)
        gst_object_unref(m_sound);
    m_pictures = m_sound = nullptr;
}

bool MediaDecoder::open(const QString &path, const QSize &frameSize, int framesPerSecond)
{
    close();
    m_error.clear();
    if (!GstRuntime::start(&m_error))
        return false;
    if (!m_pipeline.make("playbin")) {
        m_error = tr("GStreamer's playbin is missing (gstreamer1.0-plugins-base).");
        return false;
    }
    // Each sink holds a few pieces and then holds the decoding back, so a
    // long file never lies decoded in memory whole.
    GstElement *soundBin = MediaPipeline::bin(QStringLiteral("audioconvert ! audioresample ! %1 "
                                                             "! appsink name=sink sync=false "
                                                             "max-buffers=%2")
                                                  .arg(soundCaps())
                                                  .arg(SoundPieces),
        &m_error);
    if (!soundBin) {
        close();
        return false;
    }
    m_sound = sinkOf(soundBin);
    int flags = PlayAudio | NativeAudio;
    g_object_set(m_pipeline.pipeline(), "audio-sink", soundBin, nullptr);
    m_frameSize = frameSize;
    // A default QSize is -1 by -1 and so not valid: m_pictures then stays null and the video flags
    // unset, and next() gives sound only.
    if (frameSize.isValid()) {
        // Stretched to the frame, as the start video fills the screen.
        GstElement *pictureBin = MediaPipeline::bin(
            QStringLiteral("videoconvert ! videoscale add-borders=false ! videorate ! "
                           "video/x-raw,format=BGRx,width=%1,height=%2,framerate=%3/1,"
                           "pixel-aspect-ratio=1/1 ! appsink name=sink sync=false "
                           "max-buffers=%4")
                .arg(frameSize.width())
                .arg(frameSize.height())
                .arg(framesPerSecond)
                .arg(FramePieces),
            &m_error);
        if (!pictureBin) {
            close();
            return false;
        }
        m_pictures = sinkOf(pictureBin);
        g_object_set(m_pipeline.pipeline(), "video-sink", pictureBin, nullptr);
        flags |= PlayVideo | NativeVideo;
    }
    // playbin takes a URI, not a path, so the path is made absolute and encoded: a space becomes
    // %20. The flags replace playbin's own defaults, which include subtitles.
    g_object_set(m_pipeline.pipeline(), "flags", flags, "uri",
        QUrl::fromLocalFile(QDir(path).absolutePath()).toEncoded().constData(), nullptr);
    if (!m_pipeline.start()) {
        // The reason is read while the pipeline is still there, before close() takes it down.
        m_error = m_pipeline.errorOr(tr("it cannot be played"));
        close();
        return false;
    }
    return true;
}

MediaDecoder::Piece MediaDecoder::next(QImage *frame, QByteArray *sound)
{
    // After the end or a failure the decoder is closed, and further calls repeat the answer:
    // Failed while m_error holds a text, otherwise End.
    if (!m_pipeline.pipeline())
        return m_error.isEmpty() ? Piece::End : Piece::Failed;
    for (;;) {
        // Neither sink waits for the other: whatever either has is taken, so
        // one that is full and holds the file back is emptied at once.
        for (GstElement *sink : {m_pictures, m_sound}) {
            if (!sink)
                continue;
            // A timeout of 0 asks without waiting. The pictures' sink comes first, so when both
            // have something the frame is given and the sound waits for a later call.
            GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 0);
            if (!sample)
                continue;
            const QByteArray bytes = bytesOf(sample);
            gst_sample_unref(sample);
            if (sink == m_sound) {
                *sound = bytes;
                return Piece::Sound;
            }
            // A BGRx pixel takes 4 bytes, so lines are w * 4 long without padding. The QImage only
            // points into bytes, which ends with this pass, hence the copy(). A buffer too short
            // for the frame gives a null picture, still returned as Piece::Frame.
            const int w = m_frameSize.width();
            const int h = m_frameSize.height();
            *frame = bytes.size() >= qsizetype(w) * h * 4
                ? QImage(reinterpret_cast<const uchar *>(bytes.constData()), w, h, w * 4,
                    QImage::Format_RGB32)
                      .copy()
                : QImage();
            return Piece::Frame;
        }
        // The end once both sinks have given all they had.
        if (m_pipeline.ended()) {
            close();
            return Piece::End;
        }
        if (m_pipeline.failed()) {
            m_error = m_pipeline.error();
            close();
            return Piece::Failed;
        }
        // Nothing was ready: a sleep of one millisecond keeps the loop from using a whole core
        // while the decoder works.
        g_usleep(1000);
    }
}

QByteArray MediaDecoder::fromMono(const QByteArray &samples, int rate)
{
    MediaPipeline pipeline;
    if (!pipeline.build(
            QStringLiteral("appsrc name=source format=time caps=audio/x-raw,format=S16LE,rate=%1,"
                           "channels=1,layout=interleaved ! audioconvert ! audioresample ! %2 ! "
                           "appsink name=sink sync=false")
                .arg(rate)
                .arg(soundCaps()))
        || !pipeline.start())
        return QByteArray();
    // This copy shares the caller's samples rather than doubling them, and lives until GStreamer
    // frees the buffer and calls the function below. The buffer is marked read-only because the
    // memory is shared.
    auto *kept = new QByteArray(samples);
    GstBuffer *buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY,
        const_cast<char *>(kept->constData()), gsize(kept->size()), 0, gsize(kept->size()), kept,
        [](gpointer bytes) { delete static_cast<QByteArray *>(bytes); });
    // The source works in time format, and this one buffer holds the whole speech, so it starts at
    // 0.
    GST_BUFFER_PTS(buffer) = 0;
    GstAppSrc *source = GST_APP_SRC(pipeline.element("source"));
    // The push takes over the buffer's reference, so it is not released here.
    gst_app_src_push_buffer(source, buffer);
    // Without the end of stream the loop below would wait for ever: gst_app_sink_pull_sample()
    // blocks until a sample comes and returns null only at the end or when the pipeline is
    // stopped.
    gst_app_src_end_of_stream(source);
    QByteArray out;
    GstAppSink *sink = GST_APP_SINK(pipeline.element("sink"));
    // The output arrives in pieces and is joined. One second at 22050 Hz goes in as 44100 bytes
    // and comes out as about 192000: 48000 samples of 2 bytes for 2 channels.
    while (GstSample *sample = gst_app_sink_pull_sample(sink)) {
        out += bytesOf(sample);
        gst_sample_unref(sample);
    }
    return out;
}

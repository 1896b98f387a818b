#include "MediaDecoder.h"

#include "GstMessageText.h"
#include "VideoEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MediaDecoder", text);
}

QString soundCaps()
{
    return QStringLiteral("audio/x-raw,format=S16LE,rate=%1,channels=%2,layout=interleaved")
        .arg(VideoEncoder::SampleRate)
        .arg(VideoEncoder::Channels);
}

GstElement *makeBin(const QString &description)
{
    GError *error = nullptr;
    GstElement *bin
        = gst_parse_bin_from_description(description.toUtf8().constData(), TRUE, &error);
    if (error)
        g_error_free(error);
    return bin;
}

GstElement *sinkOf(GstElement *bin)
{
    return gst_bin_get_by_name(GST_BIN(bin), "sink");
}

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

constexpr int SoundPieces = 32;
constexpr int FramePieces = 4;

} // namespace

MediaDecoder::~MediaDecoder()
{
    close();
}

void MediaDecoder::close()
{
    if (m_pipeline) {
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }
    if (m_pictures)
        gst_object_unref(m_pictures);
    if (m_sound)
        gst_object_unref(m_sound);
    m_pipeline = m_pictures = m_sound = nullptr;
}

bool MediaDecoder::open(const QString &path, const QSize &frameSize, int framesPerSecond)
{
    close();
    gst_init(nullptr, nullptr);
    m_ended = false;
    m_error.clear();
    m_pipeline = gst_element_factory_make("playbin", nullptr);
    // Each sink holds a few pieces and then holds the decoding back, so a
    // long file never lies decoded in memory whole.
    GstElement *soundBin = makeBin(QStringLiteral("audioconvert ! audioresample ! %1 ! appsink "
                                                  "name=sink sync=false max-buffers=%2")
                                       .arg(soundCaps())
                                       .arg(SoundPieces));
    if (!m_pipeline || !soundBin) {
        m_error = tr("GStreamer's playbin is missing (gstreamer1.0-plugins-base).");
        return false;
    }
    m_sound = sinkOf(soundBin);
    int flags = PlayAudio | NativeAudio;
    g_object_set(m_pipeline, "audio-sink", soundBin, nullptr);
    m_frameSize = frameSize;
    if (frameSize.isValid()) {
        // Stretched to the frame, as the start video fills the screen.
        GstElement *pictureBin
            = makeBin(QStringLiteral("videoconvert ! videoscale add-borders=false ! videorate ! "
                                     "video/x-raw,format=BGRx,width=%1,height=%2,framerate=%3/1,"
                                     "pixel-aspect-ratio=1/1 ! appsink name=sink sync=false "
                                     "max-buffers=%4")
                          .arg(frameSize.width())
                          .arg(frameSize.height())
                          .arg(framesPerSecond)
                          .arg(FramePieces));
        m_pictures = sinkOf(pictureBin);
        g_object_set(m_pipeline, "video-sink", pictureBin, nullptr);
        flags |= PlayVideo | NativeVideo;
    }
    g_object_set(m_pipeline, "flags", flags, "uri",
        QUrl::fromLocalFile(QDir(path).absolutePath()).toEncoded().constData(), nullptr);
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        failedOnBus();
        if (m_error.isEmpty())
            m_error = tr("it cannot be played");
        close();
        return false;
    }
    return true;
}

bool MediaDecoder::failedOnBus()
{
    GstBus *bus = gst_element_get_bus(m_pipeline);
    GstMessage *message
        = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
    gst_object_unref(bus);
    if (!message)
        return false;
    const bool error = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
    if (error)
        m_error = GstMessageText::of(message);
    else
        m_ended = true;
    gst_message_unref(message);
    return error;
}

MediaDecoder::Piece MediaDecoder::next(QImage *frame, QByteArray *sound)
{
    if (!m_pipeline)
        return m_error.isEmpty() ? Piece::End : Piece::Failed;
    for (;;) {
        // Neither sink waits for the other: whatever either has is taken, so
        // one that is full and holds the file back is emptied at once.
        for (GstElement *sink : {m_pictures, m_sound}) {
            if (!sink)
                continue;
            GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 0);
            if (!sample)
                continue;
            const QByteArray bytes = bytesOf(sample);
            gst_sample_unref(sample);
            if (sink == m_sound) {
                *sound = bytes;
                return Piece::Sound;
            }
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
        if (m_ended) {
            close();
            return Piece::End;
        }
        if (failedOnBus()) {
            close();
            return Piece::Failed;
        }
        g_usleep(1000);
    }
}

QByteArray MediaDecoder::fromMono(const QByteArray &samples, int rate)
{
    gst_init(nullptr, nullptr);
    const QString description
        = QStringLiteral("appsrc name=source format=time caps=audio/x-raw,format=S16LE,rate=%1,"
                         "channels=1,layout=interleaved ! audioconvert ! audioresample ! %2 ! "
                         "appsink name=sink sync=false")
              .arg(rate)
              .arg(soundCaps());
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    if (error)
        g_error_free(error);
    if (!pipeline)
        return QByteArray();
    GstElement *source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    auto *kept = new QByteArray(samples);
    GstBuffer *buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY,
        const_cast<char *>(kept->constData()), gsize(kept->size()), 0, gsize(kept->size()), kept,
        [](gpointer bytes) { delete static_cast<QByteArray *>(bytes); });
    GST_BUFFER_PTS(buffer) = 0;
    gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    QByteArray out;
    while (GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
        out += bytesOf(sample);
        gst_sample_unref(sample);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(source);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return out;
}

#include "VideoEncoder.h"

#include "GstMessageText.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VideoEncoder", text);
}

// Encoded streams wait here for each other at the muxer: an encoder that
// looks ahead gives its frames later than the sound comes. Before, short
// queues let the picture's conversion and its encoding work side by side.
const char *EncodedQueue = "queue max-size-buffers=0 max-size-bytes=0 max-size-time=60000000000";

} // namespace

VideoEncoder::~VideoEncoder()
{
    stop();
}

bool VideoEncoder::open(const VideoFormat &format, const QSize &size, int framesPerSecond, int fd)
{
    stop();
    gst_init(nullptr, nullptr);
    m_size = size;
    m_fps = framesPerSecond;
    m_frames = 0;
    m_soundFrames = 0;
    const QString description = QStringLiteral(
        "appsrc name=video format=time caps=video/x-raw,format=BGRx,width=%1,height=%2,"
        "framerate=%3/1,pixel-aspect-ratio=1/1 ! queue max-size-buffers=3 ! videoconvert "
        "n-threads=4 ! video/x-raw,format=I420 ! queue max-size-buffers=3 ! %4 "
        "! %5 ! mux. "
        "appsrc name=sound format=time caps=audio/x-raw,format=S16LE,rate=%6,channels=%7,"
        "layout=interleaved ! audioconvert ! audioresample ! %8 ! %5 ! mux. "
        "%9 name=mux ! fdsink fd=%10")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(framesPerSecond)
                                    .arg(format.videoEncoder, QLatin1String(EncodedQueue))
                                    .arg(SampleRate)
                                    .arg(Channels)
                                    .arg(format.audioEncoder, format.muxer)
                                    .arg(fd);
    GError *error = nullptr;
    m_pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    if (!m_pipeline || error) {
        m_error = tr("The video encoder cannot be set up: %1")
                      .arg(error ? QString::fromUtf8(error->message) : QString());
        if (error)
            g_error_free(error);
        stop();
        return false;
    }
    m_video = gst_bin_get_by_name(GST_BIN(m_pipeline), "video");
    if (!format.muxerScratch.isEmpty()) {
        GstElement *muxer = gst_bin_get_by_name(GST_BIN(m_pipeline), "mux");
        g_object_set(muxer, "faststart", TRUE, "faststart-file",
            QFile::encodeName(format.muxerScratch).constData(), nullptr);
        gst_object_unref(muxer);
    }
    m_sound = gst_bin_get_by_name(GST_BIN(m_pipeline), "sound");
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        checkBus();
        if (m_error.isEmpty())
            m_error = tr("The video encoder cannot be started.");
        stop();
        return false;
    }
    return checkBus();
}

bool VideoEncoder::checkBus()
{
    if (!m_pipeline)
        return false;
    GstBus *bus = gst_element_get_bus(m_pipeline);
    GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!message)
        return true;
    m_error = GstMessageText::of(message);
    gst_message_unref(message);
    return false;
}

bool VideoEncoder::push(GstElement *source, void *buffer, qint64 maxLevel)
{
    // Our own back pressure: a source that blocked would wait for ever once
    // the pipeline has stopped on an error.
    while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) > quint64(maxLevel)) {
        if (!checkBus()) {
            gst_buffer_unref(GST_BUFFER(buffer));
            return false;
        }
        QThread::usleep(500);
    }
    if (gst_app_src_push_buffer(GST_APP_SRC(source), GST_BUFFER(buffer)) != GST_FLOW_OK) {
        checkBus();
        if (m_error.isEmpty())
            m_error = tr("The video encoder stopped taking pictures.");
        return false;
    }
    return checkBus();
}

bool VideoEncoder::addFrame(const QImage &frame)
{
    if (!m_pipeline)
        return false;
    // The buffer shares the picture's memory for as long as the encoder needs it.
    auto *kept = new QImage(frame.convertToFormat(QImage::Format_RGB32));
    const gsize size = gsize(kept->sizeInBytes());
    GstBuffer *buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY,
        const_cast<uchar *>(kept->constBits()), size, 0, size, kept,
        [](gpointer image) { delete static_cast<QImage *>(image); });
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(m_frames, GST_SECOND, m_fps);
    GST_BUFFER_DURATION(buffer)
        = gst_util_uint64_scale(m_frames + 1, GST_SECOND, m_fps) - GST_BUFFER_PTS(buffer);
    ++m_frames;
    return push(m_video, buffer, qint64(size) * 3);
}

bool VideoEncoder::addSound(const QByteArray &samples)
{
    if (!m_pipeline)
        return false;
    const qint64 count = samples.size() / (2 * Channels);
    if (count == 0)
        return true;
    auto *kept = new QByteArray(samples);
    GstBuffer *buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY,
        const_cast<char *>(kept->constData()), gsize(kept->size()), 0, gsize(kept->size()), kept,
        [](gpointer bytes) { delete static_cast<QByteArray *>(bytes); });
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(m_soundFrames, GST_SECOND, SampleRate);
    GST_BUFFER_DURATION(buffer)
        = gst_util_uint64_scale(m_soundFrames + count, GST_SECOND, SampleRate)
        - GST_BUFFER_PTS(buffer);
    m_soundFrames += count;
    return push(m_sound, buffer, SampleRate * 2 * Channels);
}

bool VideoEncoder::finish()
{
    if (!m_pipeline)
        return false;
    gst_app_src_end_of_stream(GST_APP_SRC(m_video));
    gst_app_src_end_of_stream(GST_APP_SRC(m_sound));
    GstBus *bus = gst_element_get_bus(m_pipeline);
    GstMessage *message = gst_bus_timed_pop_filtered(
        bus, GST_CLOCK_TIME_NONE, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    bool ok = true;
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        m_error = GstMessageText::of(message);
        ok = false;
    }
    if (message)
        gst_message_unref(message);
    stop();
    return ok;
}

void VideoEncoder::stop()
{
    if (!m_pipeline)
        return;
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_video);
    gst_object_unref(m_sound);
    gst_object_unref(m_pipeline);
    m_video = nullptr;
    m_sound = nullptr;
    m_pipeline = nullptr;
}

/*
 * Encodes pictures and sound into a file descriptor through a GStreamer pipeline with two sources
 * that meet at one muxer. open() builds and starts it, addFrame() and addSound() stamp each buffer
 * with a time worked out from what was added before, and finish() ends both streams and waits for
 * the file to be complete. The element pointers are set only while a pipeline is open, and the
 * adding methods and finish() return false without them.
 */
#include "VideoEncoder.h"

#include <QCoreApplication>
#include <QFile>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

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
    m_size = size;
    m_fps = framesPerSecond;
    m_frames = 0;
    m_soundFrames = 0;
    // Each branch converts its input, encodes it and waits in an EncodedQueue, the %5 that stands
    // in both. That queue is limited by time alone, to 60 seconds in nanoseconds. BGRx is how
    // Format_RGB32 lies in memory on a little-endian machine, so pictures go in without being
    // rearranged.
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
    if (!m_pipeline.build(description)) {
        m_error = tr("The video encoder cannot be set up: %1").arg(m_pipeline.error());
        stop();
        return false;
    }
    m_video = m_pipeline.element("video");
    // Faststart puts the index of an MP4 file ahead of its media, which the muxer keeps in the
    // scratch file until then. Only a format that names such a file gets these properties, and
    // they are set before the pipeline starts.
    if (!format.muxerScratch.isEmpty())
        g_object_set(m_pipeline.element("mux"), "faststart", TRUE, "faststart-file",
            QFile::encodeName(format.muxerScratch).constData(), nullptr);
    m_sound = m_pipeline.element("sound");
    if (!m_pipeline.start()) {
        m_error = m_pipeline.errorOr(tr("The video encoder cannot be started."));
        stop();
        return false;
    }
    return true;
}

// maxLevel is in bytes: addFrame() gives three pictures' worth, addSound() one second's, 48000 * 2
// * 2 = 192000.
bool VideoEncoder::push(GstElement *source, void *buffer, qint64 maxLevel)
{
    if (m_pipeline.push(source, GST_BUFFER(buffer), quint64(maxLevel)))
        return true;
    m_error = m_pipeline.errorOr(tr("The video encoder stopped taking pictures."));
    return false;
}

bool VideoEncoder::addFrame(const QImage &frame)
{
    if (!m_video)
        return false;
    // The buffer shares the picture's memory for as long as the encoder needs it.
    auto *kept = new QImage(frame.convertToFormat(QImage::Format_RGB32));
    const gsize size = gsize(kept->sizeInBytes());
    GstBuffer *buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY,
        const_cast<uchar *>(kept->constBits()), size, 0, size, kept,
        [](gpointer image) { delete static_cast<QImage *>(image); });
    // Times come from the picture count, not from adding up durations, so rounding does not pile
    // up: at 30 a second the pictures start at 0, 33333333, 66666666 and 100000000 ns. Each lasts
    // exactly until the next begins.
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(m_frames, GST_SECOND, m_fps);
    GST_BUFFER_DURATION(buffer)
        = gst_util_uint64_scale(m_frames + 1, GST_SECOND, m_fps) - GST_BUFFER_PTS(buffer);
    ++m_frames;
    return push(m_video, buffer, qint64(size) * 3);
}

bool VideoEncoder::addSound(const QByteArray &samples)
{
    if (!m_sound)
        return false;
    const qint64 count = samples.size() / (2 * Channels);
    if (count == 0)
        return true;
    // The copy shares the caller's bytes and holds on to them until GStreamer lets the buffer go;
    // a caller that then writes to its own array gets a separate one.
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
    if (!m_video)
        return false;
    // The muxer completes the file only when both its inputs have ended, so neither call can be
    // left out.
    gst_app_src_end_of_stream(GST_APP_SRC(m_video));
    gst_app_src_end_of_stream(GST_APP_SRC(m_sound));
    const bool ok = m_pipeline.waitForEnd();
    if (!ok)
        m_error = m_pipeline.error();
    stop();
    return ok;
}

// May be called repeatedly, as open(), finish() and the destructor do. Error texts are read from
// the pipeline before this closes it.
void VideoEncoder::stop()
{
    m_pipeline.close();
    m_video = nullptr;
    m_sound = nullptr;
}

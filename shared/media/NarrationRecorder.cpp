/*
 * Records the sound input through a GStreamer pipeline into a part file beside the target, which
 * takes the final name only after the end of stream has come back on the bus. start() builds the
 * pipeline and sets it playing, then the m_poll timer drains the bus on this object's thread.
 * stop() only sends the end and leaves the finishing to poll(), with m_stopLimit as the way out if
 * no end arrives. Each of these endings goes through close(), which is told whether to keep the
 * part file.
 */
#include "NarrationRecorder.h"

#include "GstMessageText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

NarrationRecorder::NarrationRecorder(QObject *parent)
    : QObject(parent)
{
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &NarrationRecorder::poll);
    m_stopLimit.setSingleShot(true);
    connect(&m_stopLimit, &QTimer::timeout, this, [this] {
        // The end never came through: what was written is not a whole file.
        close(false);
        emit failed(tr("The recording could not be finished."));
    });
}

NarrationRecorder::~NarrationRecorder()
{
    close(false);
}

bool NarrationRecorder::start(const QString &path, QString *error)
{
    cancel();
    // The level interval is in nanoseconds: 100000000 is 100 ms, so the 50 ms poll runs about
    // twice per reading.
    if (!m_pipeline.build(QStringLiteral(
            "pulsesrc name=source ! audioconvert ! audioresample "
            "! audio/x-raw,rate=48000,channels=1 ! level name=level interval=100000000 "
            "post-messages=true ! opusenc bitrate=64000 ! oggmux ! filesink name=file"))) {
        if (error)
            *error = tr("Recording is not possible here: %1").arg(m_pipeline.error());
        return false;
    }
    m_path = path;
    // For talk.ogg the part is .talk.ogg.part in the same folder, so the later rename need not
    // cross file systems.
    m_part = QFileInfo(path).dir().filePath(
        QStringLiteral(".%1.part").arg(QFileInfo(path).fileName()));
    // filesink opens its file while starting, so the location must be set before PLAYING.
    g_object_set(
        m_pipeline.element("file"), "location", QFile::encodeName(m_part).constData(), nullptr);
    m_stopping = false;
    if (gst_element_set_state(m_pipeline.pipeline(), GST_STATE_PLAYING)
        == GST_STATE_CHANGE_FAILURE) {
        close(false);
        if (error)
            *error = tr("The sound input could not be opened.");
        return false;
    }
    m_poll.start();
    return true;
}

void NarrationRecorder::stop()
{
    // A second stop() must not restart the five-second limit.
    if (!isRecording() || m_stopping)
        return;
    m_stopping = true;
    // The end of stream lets the muxer write the file's last page.
    gst_element_send_event(m_pipeline.pipeline(), gst_event_new_eos());
    m_stopLimit.start(5000);
}

void NarrationRecorder::cancel()
{
    close(false);
}

qint64 NarrationRecorder::elapsedMs() const
{
    gint64 position = 0;
    if (isRecording()
        && gst_element_query_position(m_pipeline.pipeline(), GST_FORMAT_TIME, &position))
        return position / GST_MSECOND;
    return 0;
}

void NarrationRecorder::poll()
{
    if (!isRecording())
        return;
    // Every message is looked at here, the meter's among them.
    GstBus *bus = gst_element_get_bus(m_pipeline.pipeline());
    // Popped one by one, not through MediaPipeline::failed(), which would discard the level
    // messages. Each message is ours to release, also in the cases that return early.
    while (GstMessage *message = gst_bus_pop(bus)) {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ELEMENT: {
            const GstStructure *s = gst_message_get_structure(message);
            if (s && gst_structure_has_name(s, "level")) {
                // One figure per channel, in a GValueArray.
                const GValue *rms = gst_structure_get_value(s, "rms");
                // The floor for the meter: readings below -120, or none at all, are told as -120.
                double loudest = -120.0;
                if (rms && G_VALUE_HOLDS(rms, G_TYPE_VALUE_ARRAY)) {
                    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                    const auto *channels = static_cast<GValueArray *>(g_value_get_boxed(rms));
                    for (guint i = 0; channels && i < channels->n_values; ++i)
                        loudest = qMax(loudest, g_value_get_double(&channels->values[i]));
                    G_GNUC_END_IGNORE_DEPRECATIONS
                }
                emit levelChanged(loudest);
            }
            break;
        }
        case GST_MESSAGE_ERROR: {
            // The text is taken before the message is released, and close() comes before the
            // signal, so a slot may call start() again.
            const QString why = GstMessageText::of(message);
            gst_message_unref(message);
            gst_object_unref(bus);
            close(false);
            emit failed(tr("The recording failed: %1").arg(why));
            return;
        }
        case GST_MESSAGE_EOS: {
            gst_message_unref(message);
            gst_object_unref(bus);
            // A copy, since a slot that starts a new recording changes m_path while the signal is
            // still being delivered.
            const QString path = m_path;
            close(true);
            if (QFileInfo(path).isFile())
                emit finished(path);
            else
                emit failed(tr("The recording could not be saved as %1.").arg(path));
            return;
        }
        default:
            break;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
}

void NarrationRecorder::close(bool keep)
{
    m_poll.stop();
    m_stopLimit.stop();
    // Releasing the pipeline closes the file before it is renamed or removed below.
    m_pipeline.close();
    // An empty m_part means there is no file to settle, so a repeated close() does no harm.
    if (m_part.isEmpty())
        return;
    if (keep) {
        // QFile::rename() does not overwrite, so an earlier file of that name has to go first.
        QFile::remove(m_path);
        if (!QFile::rename(m_part, m_path))
            QFile::remove(m_part);
    } else {
        QFile::remove(m_part);
    }
    m_part.clear();
}

/*
 * Builds a GStreamer pipeline from a description or a single element and follows it by reading its
 * bus on the calling thread, with no main loop. build() and make() clear the old state through
 * close(), then hand the new element to adopt(). start(), push() and waitForEnd() learn of trouble
 * through failed(), which moves what the bus holds into m_error and m_ended. A message leaves the
 * bus when it is read, so those two members are the lasting record until close() resets them.
 */
#include "MediaPipeline.h"

#include "GstMessageText.h"
#include "GstRuntime.h"

#include <QStringList>
#include <QThread>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

// What was wrong with a description, naming the element: GStreamer's own
// words name it for a property or a link, its list every missing one (the
// list also holds elements made but not set up, so only for that error).
QString parseFailure(const GError *error, GstParseContext *context)
{
    // Stays null for other errors; the loop and g_strfreev() both accept that.
    gchar **names = error && error->code == GST_PARSE_ERROR_NO_SUCH_ELEMENT
        ? gst_parse_context_get_missing_elements(context)
        : nullptr;
    QStringList missing;
    for (gchar **name = names; name && *name; ++name)
        missing += QStringLiteral("\"%1\"").arg(QString::fromUtf8(*name));
    g_strfreev(names);
    if (!missing.isEmpty())
        return missing.size() == 1
            ? MediaPipeline::tr("GStreamer's element %1 is not installed.").arg(missing.first())
            : MediaPipeline::tr("GStreamer's elements %1 are not installed.")
                  .arg(missing.join(QStringLiteral(", ")));
    QString text = error ? QString::fromUtf8(error->message)
                         : MediaPipeline::tr("GStreamer cannot build the pipeline");
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

// Parses a whole pipeline or a bin; any error, even one GStreamer could
// work around, leaves nothing built.
GstElement *parse(const QString &description, bool asBin, QString *error)
{
    GstParseContext *context = gst_parse_context_new();
    GError *failure = nullptr;
    const QByteArray text = description.toUtf8();
    GstElement *element = asBin
        ? gst_parse_bin_from_description_full(
            text.constData(), TRUE, context, GST_PARSE_FLAG_FATAL_ERRORS, &failure)
        : gst_parse_launch_full(text.constData(), context, GST_PARSE_FLAG_FATAL_ERRORS, &failure);
    // An element can come back along with an error. Sinking its floating reference first makes it
    // ours, so the unref then releases it.
    if (failure || !element) {
        if (error)
            *error = parseFailure(failure, context);
        if (element)
            gst_object_unref(gst_object_ref_sink(element));
        element = nullptr;
    }
    g_clear_error(&failure);
    gst_parse_context_free(context);
    return element;
}

} // namespace

MediaPipeline::~MediaPipeline()
{
    close();
}

void MediaPipeline::close()
{
    if (m_pipeline) {
        // GStreamer wants an element in the NULL state before its last reference goes.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    // The error goes too, so callers must read error() before they close.
    m_ended = false;
    m_error.clear();
}

bool MediaPipeline::adopt(GstElement *pipeline)
{
    // Ours alone, not floating, so that close() releases it.
    m_pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
    return true;
}

bool MediaPipeline::build(const QString &description)
{
    // Has to come first: close() clears m_error, which the next steps may fill.
    close();
    if (!GstRuntime::start(&m_error))
        return false;
    GstElement *pipeline = parse(description, false, &m_error);
    return pipeline && adopt(pipeline);
}

bool MediaPipeline::make(const char *factory)
{
    close();
    if (!GstRuntime::start(&m_error))
        return false;
    GstElement *pipeline = gst_element_factory_make(factory, nullptr);
    if (!pipeline) {
        m_error = tr("GStreamer's element \"%1\" is not installed.").arg(QLatin1String(factory));
        return false;
    }
    return adopt(pipeline);
}

GstElement *MediaPipeline::bin(const QString &description, QString *error)
{
    if (!GstRuntime::start(error))
        return nullptr;
    return parse(description, true, error);
}

GstElement *MediaPipeline::element(const char *name) const
{
    // The lookup adds a reference, dropped again below, so the pointer must not be used after
    // close().
    GstElement *e = m_pipeline ? gst_bin_get_by_name(GST_BIN(m_pipeline), name) : nullptr;
    if (e)
        gst_object_unref(e);
    return e;
}

bool MediaPipeline::start()
{
    if (!m_pipeline)
        return false;
    // A pipeline that cannot start posts its error at once.
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // Called for its effect: it moves the posted error into m_error.
        failed();
        return false;
    }
    // The change to PLAYING may still be under way, so true means only that no error has come yet.
    return !failed();
}

bool MediaPipeline::failed()
{
    if (!m_error.isEmpty())
        return true;
    if (!m_pipeline)
        return false;
    GstBus *bus = gst_element_get_bus(m_pipeline);
    // Pops without waiting, and discards messages of other types on the way. An end of stream does
    // not stop the loop, so an error queued behind it is still found.
    while (m_error.isEmpty()) {
        GstMessage *message
            = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
        if (!message)
            break;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            m_error = GstMessageText::of(message);
        else
            m_ended = true;
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    return !m_error.isEmpty();
}

bool MediaPipeline::push(GstElement *source, GstBuffer *buffer, quint64 maxWaitingBytes)
{
    if (!m_pipeline || !source) {
        gst_buffer_unref(buffer);
        return false;
    }
    // Our own back pressure: a source that blocked would wait for ever once
    // the pipeline has stopped on an error.
    while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) > maxWaitingBytes) {
        if (failed()) {
            gst_buffer_unref(buffer);
            return false;
        }
        QThread::usleep(500);
    }
    // The push takes over the buffer even when it is refused, so there is no unref on this path.
    if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) != GST_FLOW_OK) {
        failed();
        return false;
    }
    return !failed();
}

bool MediaPipeline::waitForEnd()
{
    if (!m_pipeline || failed())
        return false;
    // failed() may already have taken the end off the bus; waiting for it again would never
    // return.
    if (!m_ended) {
        GstBus *bus = gst_element_get_bus(m_pipeline);
        // There is no timeout: an appsrc must have been given its end of stream beforehand, or
        // only an error ends this wait.
        GstMessage *message = gst_bus_timed_pop_filtered(
            bus, GST_CLOCK_TIME_NONE, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            m_error = GstMessageText::of(message);
        else if (message)
            m_ended = true;
        if (message)
            gst_message_unref(message);
    }
    return m_ended && m_error.isEmpty();
}

bool MediaPipeline::run()
{
    const bool ran = start() && waitForEnd();
    if (!ran && m_error.isEmpty() && m_pipeline)
        m_error = tr("The media pipeline could not be started.");
    // Stopped but not released, so error() and ended() can still be read after the run.
    if (m_pipeline)
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
    return ran;
}

QString MediaPipeline::errorOr(const QString &otherwise) const
{
    return m_error.isEmpty() ? otherwise : m_error;
}

/*
 * Wraps the life of one GStreamer pipeline: build() parses it from text, element() finds its parts
 * to be set up, run() plays it and blocks until it ends or fails. The object owns the pipeline and
 * stops it before letting go. Without a successful build(), element() gives null and run() false.
 */
#include "MediaPipeline.h"

#include <QCoreApplication>

#include <gst/gst.h>

// May be called before each build: GStreamer returns at once when it is already initialised.
bool MediaPipeline::init(QString *error)
{
    GError *failure = nullptr;
    if (gst_init_check(nullptr, nullptr, &failure))
        return true;
    if (error)
        *error = tr("The media framework GStreamer could not be started: %1.")
                     .arg(QString::fromUtf8(failure ? failure->message : "unknown error"));
    g_clear_error(&failure);
    return false;
}

bool MediaPipeline::build(const QString &description)
{
    if (!init(&m_error))
        return false;
    GError *failure = nullptr;
    m_pipeline = gst_parse_launch(description.toUtf8().constData(), &failure);
    // The parser can return a partly built pipeline together with an error, so the error decides,
    // and the partial pipeline is released.
    if (failure) {
        m_error = tr("A media element is missing: %1.").arg(QString::fromUtf8(failure->message));
        g_clear_error(&failure);
        if (m_pipeline)
            gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
        return false;
    }
    return m_pipeline != nullptr;
}

MediaPipeline::~MediaPipeline()
{
    if (!m_pipeline)
        return;
    // GStreamer requires an element to be in the NULL state before its last reference goes.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_pipeline);
}

// The pointer is borrowed and holds only as long as the pipeline keeps the element.
GstElement *MediaPipeline::element(const char *name) const
{
    // The bin keeps its own reference; ours is dropped at once.
    GstElement *e = m_pipeline ? gst_bin_get_by_name(GST_BIN(m_pipeline), name) : nullptr;
    if (e)
        gst_object_unref(e);
    return e;
}

bool MediaPipeline::run()
{
    if (!m_pipeline)
        return false;
    // A pipeline that cannot start posts its error at once; one that runs posts
    // its end or its error later.
    const bool started
        = gst_element_set_state(m_pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    GstBus *bus = gst_element_get_bus(m_pipeline);
    // After a failed start the timeout is 0: an error already posted is taken, and an empty bus
    // gives null instead of a wait without end.
    GstMessage *message = gst_bus_timed_pop_filtered(bus, started ? GST_CLOCK_TIME_NONE : 0,
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = false;
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        ok = true;
    } else if (message) {
        GError *failure = nullptr;
        gst_message_parse_error(message, &failure, nullptr);
        m_error = QString::fromUtf8(failure ? failure->message : "unknown error");
        g_clear_error(&failure);
    } else {
        m_error = tr("The media pipeline could not be started.");
    }
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    // Only now, with the message taken, since going to NULL flushes the bus. It also closes the
    // files the pipeline has open.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    return ok;
}

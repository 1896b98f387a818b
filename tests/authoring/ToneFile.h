#pragma once

#include "GstRuntime.h"

#include <QFile>
#include <QString>

#include <gst/gst.h>

// A sound file of a 440 Hz tone made by GStreamer's encoders, as a narration
// a teacher chooses; false when GStreamer lacks the encoder.
inline bool writeToneFile(const QString &path, const char *encoder, int seconds = 1)
{
    if (!GstRuntime::start())
        return false;
    const QByteArray description = "audiotestsrc num-buffers=" + QByteArray::number(48 * seconds)
        + " samplesperbuffer=1000 ! audio/x-raw,rate=48000,channels=1 ! audioconvert ! "
        + QByteArray(encoder) + " ! filesink location=\"" + QFile::encodeName(path) + '"';
    GstElement *pipeline = gst_parse_launch(description.constData(), nullptr);
    if (!pipeline)
        return false;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *end = gst_bus_timed_pop_filtered(
        bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ended && QFile(path).size() > 0;
}

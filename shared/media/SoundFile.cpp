#include "SoundFile.h"

#include "GstMessageText.h"
#include "GstRuntime.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

namespace {

// Owns one GStreamer object reference.
template<typename T> struct Ref
{
    T *p = nullptr;
    ~Ref()
    {
        if (p)
            gst_object_unref(p);
    }
};

} // namespace

SoundFile::Result SoundFile::read(const QString &path, int rate, const std::atomic<bool> *cancel)
{
    Result result;
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        result.error = tr("%1 cannot be found.").arg(name);
        return result;
    }
    if (!GstRuntime::start(&result.error))
        return result;

    // playbin finds the decoder by the content; only its sound goes on, to us.
    Ref<GstElement> pipeline {gst_element_factory_make("playbin", nullptr)};
    GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement *resample = gst_element_factory_make("audioresample", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    GstElement *fake = gst_element_factory_make("fakesink", nullptr);
    if (!pipeline.p || !convert || !resample || !sink || !fake) {
        result.error = tr("GStreamer lacks the elements that read sound files.");
        return result;
    }
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "channels",
        G_TYPE_INT, 1, "rate", G_TYPE_INT, rate, "layout", G_TYPE_STRING, "interleaved", nullptr);
    g_object_set(sink, "caps", caps, "sync", FALSE, nullptr);
    gst_caps_unref(caps);
    GstElement *bin = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(bin), convert, resample, sink, nullptr);
    gst_element_link_many(convert, resample, sink, nullptr);
    GstPad *pad = gst_element_get_static_pad(convert, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    GError *uriError = nullptr;
    gchar *uri = gst_filename_to_uri(QFile::encodeName(path).constData(), &uriError);
    if (uriError)
        g_error_free(uriError);
    g_object_set(pipeline.p, "uri", uri, "audio-sink", bin, "video-sink", fake, nullptr);
    g_free(uri);

    gst_element_set_state(pipeline.p, GST_STATE_PLAYING);
    Ref<GstBus> bus {gst_element_get_bus(pipeline.p)};
    const qint64 limit = MaximumMs * rate / 1000 * 2;
    bool ended = false;
    while (!ended) {
        if (cancel && cancel->load()) {
            result.error = tr("Reading %1 was cancelled.").arg(name);
            break;
        }
        if (GstMessage *message
            = gst_bus_pop_filtered(bus.p, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                const QString why = GstMessageText::of(message);
                result.error = result.samples.isEmpty()
                    ? tr("%1 is not a sound file (%2).").arg(name, why)
                    : tr("%1 could not be read to its end (%2).").arg(name, why);
            }
            gst_message_unref(message);
            if (!result.error.isEmpty())
                break;
        }
        GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), GST_SECOND / 10);
        if (!sample) {
            ended = gst_app_sink_is_eos(GST_APP_SINK(sink));
            continue;
        }
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            result.samples.append(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        if (result.samples.size() > limit) {
            result.error = tr("%1 is longer than an hour.").arg(name);
            break;
        }
    }
    gst_element_set_state(pipeline.p, GST_STATE_NULL);
    if (result.error.isEmpty() && result.samples.isEmpty())
        result.error = tr("%1 holds no sound.").arg(name);
    if (!result.error.isEmpty())
        result.samples.clear();
    else
        result.rate = rate;
    return result;
}

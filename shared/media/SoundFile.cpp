/*
 * Decodes a file to raw samples by giving playbin a bin that ends in an appsink in place of its
 * sound output. read() sets both up, then pulls samples in a loop that also watches for
 * cancelling, errors and the size limit. Whatever stops it early is put in result.error, and
 * samples are handed back only while that is empty.
 */
#include "SoundFile.h"

#include "GstRuntime.h"
#include "MediaPipeline.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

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
    MediaPipeline pipeline;
    QString missing;
    GstElement *sound = pipeline.make("playbin")
        ? MediaPipeline::bin(QStringLiteral("audioconvert ! audioresample ! appsink name=sink "
                                            "sync=false caps=audio/x-raw,format=S16LE,"
                                            "channels=1,rate=%1,layout=interleaved")
                                 .arg(rate),
            &missing)
        : nullptr;
    if (!sound) {
        // A failure of make() is in the pipeline's own error; one of bin() is in missing.
        result.error = tr("GStreamer lacks the elements that read sound files: %1")
                           .arg(pipeline.errorOr(missing));
        return result;
    }
    GstElement *sink = gst_bin_get_by_name(GST_BIN(sound), "sink");
    gst_object_unref(sink); // the bin keeps it
    GError *uriError = nullptr;
    gchar *uri = gst_filename_to_uri(QFile::encodeName(path).constData(), &uriError);
    if (uriError)
        g_error_free(uriError);
    // playbin takes over the floating bin, so it is not released here.
    g_object_set(pipeline.pipeline(), "uri", uri, "audio-sink", sound, nullptr);
    g_free(uri);
    // Keeps a video's picture from opening a window.
    if (GstElement *none = gst_element_factory_make("fakesink", nullptr))
        g_object_set(pipeline.pipeline(), "video-sink", none, nullptr);

    // One that cannot start at all says so on the bus, or is never ended.
    const bool started = pipeline.start();
    // In bytes, two per sample: at a rate of 16000, 3600000 * 16000 / 1000 * 2 is 115200000.
    const qint64 limit = MaximumMs * rate / 1000 * 2;
    bool ended = false;
    while (!ended) {
        if (cancel && cancel->load()) {
            result.error = tr("Reading %1 was cancelled.").arg(name);
            break;
        }
        // failed() is asked first so that it collects the reason even when the start was refused.
        if (pipeline.failed() || !started) {
            const QString why = pipeline.errorOr(tr("it cannot be played"));
            result.error = result.samples.isEmpty()
                ? tr("%1 is not a sound file (%2).").arg(name, why)
                : tr("%1 could not be read to its end (%2).").arg(name, why);
            break;
        }
        // Waits a tenth of a second at most, so cancelling and errors are noticed while no sound
        // comes.
        GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), GST_SECOND / 10);
        if (!sample) {
            // No sample means either the wait ran out or the stream ended; only the latter leaves
            // the loop.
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
    pipeline.close();
    if (result.error.isEmpty() && result.samples.isEmpty())
        result.error = tr("%1 holds no sound.").arg(name);
    // A partly read file gives no samples, and its rate stays 0.
    if (!result.error.isEmpty())
        result.samples.clear();
    else
        result.rate = rate;
    return result;
}

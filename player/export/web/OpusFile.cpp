/*
 * Encodes one page's speech from memory into an Ogg Opus file. The samples go into the pipeline as
 * a single buffer starting at time 0, and the pipeline is then run to its end.
 */
#include "OpusFile.h"

#include "MediaPipeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gst/gst.h>

bool OpusFile::write(const QString &path, const QByteArray &samples, int sampleRate, QString *error)
{
    MediaPipeline pipeline;
    const auto fail = [&](const QString &why) {
        if (error)
            *error
                = QCoreApplication::translate("OpusFile", "The speech \"%1\" could not be made: %2")
                      .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (!pipeline.build(QStringLiteral(
            "appsrc name=speech format=time caps=audio/x-raw,format=S16LE,layout=interleaved,"
            "rate=%1,channels=1 ! audioconvert ! audioresample ! audio/x-raw,rate=24000 "
            "! opusenc bitrate=%2 audio-type=voice ! oggmux ! filesink name=file")
                            .arg(sampleRate)
                            .arg(Bitrate)))
        return fail(pipeline.error());
    g_object_set(
        pipeline.element("file"), "location", QFile::encodeName(path).constData(), nullptr);

    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, gsize(samples.size()), nullptr);
    gst_buffer_fill(buffer, 0, samples.constData(), gsize(samples.size()));
    GST_BUFFER_PTS(buffer) = 0;
    // Two bytes make a sample: 48000 bytes at 24000 samples a second are 24000 samples, so one
    // second.
    GST_BUFFER_DURATION(buffer)
        = gst_util_uint64_scale(guint64(samples.size() / 2), GST_SECOND, guint64(sampleRate));
    GstFlowReturn flow = GST_FLOW_OK;
    GstElement *source = pipeline.element("speech");
    g_signal_emit_by_name(source, "push-buffer", buffer, &flow);
    // The "push-buffer" signal, unlike the function gst_app_src_push_buffer(), does not take over
    // the caller's reference, so it is dropped here.
    gst_buffer_unref(buffer);
    // Must come before run(), which blocks this thread until the stream ends; without it the run
    // would wait forever.
    g_signal_emit_by_name(source, "end-of-stream", &flow);
    if (!pipeline.run())
        return fail(pipeline.error());
    return true;
}

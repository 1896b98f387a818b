/*
 * Encodes speech while it is being made: samples are pushed into an appsrc and come out as Opus in
 * an Ogg file. open() has to succeed first, then add() is called for each piece in order, and
 * finish() ends the file. The running count of samples gives each piece its time.
 */
#include "OpusFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

// What may wait for the encoder: a few seconds of speech.
constexpr quint64 MaxWaitingBytes = 256 * 1024;

} // namespace

// Returns false so that a caller can report and leave in one statement.
bool OpusFile::fail(const QString &why, QString *error)
{
    if (error)
        *error = QCoreApplication::translate("OpusFile", "The speech \"%1\" could not be made: %2")
                     .arg(QDir::toNativeSeparators(m_path), why);
    return false;
}

bool OpusFile::open(const QString &path, int sampleRate, QString *error)
{
    m_path = path;
    m_sampleRate = sampleRate;
    m_samples = 0;
    // The source has nothing before it to learn its format from, so the caps spell it out, and
    // format=time makes it go by the buffers' timestamps. Resampling to 24000 gives the encoder a
    // rate Opus takes, whatever the voice's own.
    if (!m_pipeline.build(QStringLiteral(
            "appsrc name=speech format=time caps=audio/x-raw,format=S16LE,layout=interleaved,"
            "rate=%1,channels=1 ! audioconvert ! audioresample ! audio/x-raw,rate=24000 "
            "! opusenc bitrate=%2 audio-type=voice ! oggmux ! filesink name=file")
                              .arg(sampleRate)
                              .arg(Bitrate)))
        return fail(m_pipeline.error(), error);
    g_object_set(
        m_pipeline.element("file"), "location", QFile::encodeName(path).constData(), nullptr);
    if (!m_pipeline.start())
        return fail(
            m_pipeline.errorOr(QCoreApplication::translate("OpusFile", "it cannot be written")),
            error);
    return true;
}

bool OpusFile::add(const QByteArray &samples, QString *error)
{
    if (samples.isEmpty())
        return true;
    const qint64 count = samples.size() / 2;
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, gsize(samples.size()), nullptr);
    gst_buffer_fill(buffer, 0, samples.constData(), gsize(samples.size()));
    // Both ends are worked out from the total count, so rounding does not add up and each buffer
    // ends where the next begins. At 22050 Hz, buffers of one sample would start at 0, 45351 and
    // 90702 ns, and the third would last 45352.
    GST_BUFFER_PTS(buffer)
        = gst_util_uint64_scale(guint64(m_samples), GST_SECOND, guint64(m_sampleRate));
    GST_BUFFER_DURATION(buffer)
        = gst_util_uint64_scale(guint64(m_samples + count), GST_SECOND, guint64(m_sampleRate))
        - GST_BUFFER_PTS(buffer);
    m_samples += count;
    if (!m_pipeline.push(m_pipeline.element("speech"), buffer, MaxWaitingBytes))
        return fail(
            m_pipeline.errorOr(QCoreApplication::translate("OpusFile", "the encoder stopped")),
            error);
    return true;
}

bool OpusFile::finish(QString *error)
{
    // Has to come before run(), which waits for the end of the stream to pass through the encoder
    // and muxer into the file.
    gst_app_src_end_of_stream(GST_APP_SRC(m_pipeline.element("speech")));
    if (!m_pipeline.run())
        return fail(m_pipeline.error(), error);
    return true;
}

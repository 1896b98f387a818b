#include "LoopingMusic.h"

#include "GstMessageText.h"
#include "GstRuntime.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <gst/gst.h>
#include <limits>

namespace {

// Position and the pipeline's messages are looked at this often.
constexpr int WatchMs = 100;
constexpr int GlideStepMs = 15;
// playbin's flags: audio, and a volume of its own where the sink has none.
constexpr guint AudioOnly = 0x2;
constexpr guint SoftVolume = 0x10;

double toDb(double gain)
{
    return 20.0 * std::log10(std::max(gain, 1e-6));
}

double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace

LoopingMusic::LoopingMusic(QObject *parent)
    : MediaEngine(parent)
    , m_watch(new QTimer(this))
    , m_glideTick(new QTimer(this))
{
    m_watch->setInterval(WatchMs);
    connect(m_watch, &QTimer::timeout, this, &LoopingMusic::watch);
    m_glideTick->setInterval(GlideStepMs);
    connect(m_glideTick, &QTimer::timeout, this, [this] {
        const double target = m_ducked ? fromDb(DuckDb) : 1.0;
        m_gain = glide(m_glideFrom, target, m_glideClock.elapsed());
        if (m_gain == target)
            m_glideTick->stop();
        applyVolume();
    });
}

LoopingMusic::~LoopingMusic()
{
    if (m_playbin) {
        gst_element_set_state(m_playbin, GST_STATE_NULL);
        gst_object_unref(m_playbin);
    }
}

void LoopingMusic::makePipeline()
{
    if (m_playbin || !GstRuntime::start())
        return;
    m_playbin = gst_element_factory_make("playbin", nullptr);
    if (!m_playbin)
        return;
    guint flags = AudioOnly;
    // PulseAudio's own stream volume changes what is heard at once; a volume
    // inside the pipeline only once the sink's buffer has played out.
    if (GstElement *pulse = gst_element_factory_make("pulsesink", nullptr))
        g_object_set(m_playbin, "audio-sink", pulse, nullptr);
    else
        flags |= SoftVolume;
    g_object_set(m_playbin, "flags", flags, nullptr);
    // Never a window of its own for a file that holds pictures too: GStreamer
    // would pick any video sink it has, DirectFB's among them.
    if (GstElement *none = gst_element_factory_make("fakesink", nullptr))
        g_object_set(m_playbin, "video-sink", none, nullptr);
    g_signal_connect(m_playbin, "about-to-finish", G_CALLBACK(&LoopingMusic::aboutToFinish), this);
    applyVolume();
}

void LoopingMusic::aboutToFinish(GstElement *playbin, LoopingMusic *self)
{
    // On a streaming thread, as the play under way is about to end: the next is
    // queued now, so it follows without a gap.
    if (self->m_playsLeft.fetch_sub(1) > 0)
        g_object_set(playbin, "uri", self->m_uri.constData(), nullptr);
}

void LoopingMusic::setSource(const QUrl &source)
{
    makePipeline();
    if (m_playbin)
        gst_element_set_state(m_playbin, GST_STATE_NULL);
    m_source = source;
    m_uri = source.toEncoded();
    m_position = 0;
    m_duration = 0;
    emit positionChanged(0);
    emit durationChanged(0);
    m_watch->stop();
    setState(QMediaPlayer::StoppedState);
    if (m_playbin && !source.isEmpty())
        g_object_set(m_playbin, "uri", m_uri.constData(), nullptr);
}

QUrl LoopingMusic::source() const
{
    return m_source;
}

void LoopingMusic::setLoops(int plays)
{
    m_loops = plays;
}

int LoopingMusic::loops() const
{
    return m_loops;
}

void LoopingMusic::play()
{
    if (m_source.isEmpty())
        return;
    if (!m_playbin) {
        QString why;
        fail(GstRuntime::start(&why) ? tr("GStreamer's playbin is not installed") : why);
        return;
    }
    if (m_state == QMediaPlayer::StoppedState) {
        // From the start, all its plays; nothing the last run said is left.
        gst_element_set_state(m_playbin, GST_STATE_READY);
        GstBus *bus = gst_element_get_bus(m_playbin);
        gst_bus_set_flushing(bus, TRUE);
        gst_bus_set_flushing(bus, FALSE);
        gst_object_unref(bus);
        g_object_set(m_playbin, "uri", m_uri.constData(), nullptr);
        m_seekOffset = 0;
        m_playsLeft = m_loops == QMediaPlayer::Infinite ? std::numeric_limits<int>::max()
                                                        : std::max(0, m_loops - 1);
    }
    if (gst_element_set_state(m_playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        fail(tr("The music cannot be played"));
        return;
    }
    setState(QMediaPlayer::PlayingState);
    m_watch->start();
}

void LoopingMusic::pause()
{
    if (!m_playbin || m_state != QMediaPlayer::PlayingState)
        return;
    gst_element_set_state(m_playbin, GST_STATE_PAUSED);
    setState(QMediaPlayer::PausedState);
}

void LoopingMusic::stop()
{
    if (m_playbin)
        gst_element_set_state(m_playbin, GST_STATE_READY);
    m_watch->stop();
    m_position = 0;
    emit positionChanged(0);
    setState(QMediaPlayer::StoppedState);
}

QMediaPlayer::PlaybackState LoopingMusic::playbackState() const
{
    return m_state;
}

qint64 LoopingMusic::position() const
{
    return m_position;
}

qint64 LoopingMusic::duration() const
{
    return m_duration;
}

void LoopingMusic::setPosition(qint64 ms)
{
    // A flushing seek starts the pipeline's time again from nought.
    if (m_playbin && m_state != QMediaPlayer::StoppedState
        && gst_element_seek_simple(m_playbin, GST_FORMAT_TIME,
            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), ms * GST_MSECOND))
        m_seekOffset = ms;
}

void LoopingMusic::setVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

float LoopingMusic::volume() const
{
    return m_volume;
}

void LoopingMusic::setDucked(bool ducked)
{
    if (ducked == m_ducked)
        return;
    m_ducked = ducked;
    m_glideFrom = m_gain;
    m_glideClock.start();
    m_glideTick->start();
}

double LoopingMusic::glide(double from, double to, qint64 ms)
{
    if (ms >= GlideMs)
        return to;
    const double share = double(std::max<qint64>(ms, 0)) / GlideMs;
    return fromDb(toDb(from) + (toDb(to) - toDb(from)) * share);
}

void LoopingMusic::applyVolume()
{
    if (m_playbin)
        g_object_set(m_playbin, "volume", double(m_volume) * m_gain, nullptr);
}

void LoopingMusic::setState(QMediaPlayer::PlaybackState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit playbackStateChanged(state);
}

void LoopingMusic::fail(const QString &description)
{
    if (m_playbin)
        gst_element_set_state(m_playbin, GST_STATE_NULL);
    m_watch->stop();
    setState(QMediaPlayer::StoppedState);
    emit failed(description);
}

void LoopingMusic::watch()
{
    GstBus *bus = gst_element_get_bus(m_playbin);
    while (GstMessage *message = gst_bus_pop(bus)) {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR: {
            const QString text = GstMessageText::of(message);
            gst_message_unref(message);
            gst_object_unref(bus);
            fail(text);
            return;
        }
        case GST_MESSAGE_EOS:
            // All its plays are over; ▶ plays them again from the start.
            gst_element_set_state(m_playbin, GST_STATE_READY);
            m_watch->stop();
            m_position = 0;
            emit positionChanged(0);
            setState(QMediaPlayer::StoppedState);
            break;
        case GST_MESSAGE_ASYNC_DONE: {
            gint audio = 0;
            g_object_get(m_playbin, "n-audio", &audio, nullptr);
            if (audio == 0) {
                gst_message_unref(message);
                gst_object_unref(bus);
                fail(tr("There is no sound in this file"));
                return;
            }
            break;
        }
        default:
            break;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    if (m_state == QMediaPlayer::StoppedState)
        return;
    gint64 value = 0;
    if (gst_element_query_duration(m_playbin, GST_FORMAT_TIME, &value) && value > 0
        && value / GST_MSECOND != m_duration) {
        m_duration = value / GST_MSECOND;
        emit durationChanged(m_duration);
    }
    const qint64 position = heardPosition();
    if (position >= 0 && position != m_position) {
        m_position = position;
        emit positionChanged(m_position);
    }
}

qint64 LoopingMusic::heardPosition() const
{
    // The pipeline's own position moves on to the next play as soon as it is
    // queued, a buffer's length before it is heard. The clock tells what is
    // heard: the plays follow each other without a gap, so the position is the
    // time heard since the start (or the last seek) within one play.
    GstClock *clock = m_state == QMediaPlayer::PlayingState && m_duration > 0
        ? gst_element_get_clock(m_playbin)
        : nullptr;
    if (!clock) {
        gint64 value = 0;
        return gst_element_query_position(m_playbin, GST_FORMAT_TIME, &value) && value >= 0
            ? value / GST_MSECOND
            : -1;
    }
    const GstClockTime now = gst_clock_get_time(clock);
    gst_object_unref(clock);
    const GstClockTime base = gst_element_get_base_time(m_playbin);
    const GstClockTime latency = gst_pipeline_get_latency(GST_PIPELINE(m_playbin));
    const qint64 heardNs
        = qint64(now) - qint64(base) - (GST_CLOCK_TIME_IS_VALID(latency) ? qint64(latency) : 0);
    if (heardNs < 0)
        return 0;
    return (heardNs / qint64(GST_MSECOND) + m_seekOffset) % m_duration;
}

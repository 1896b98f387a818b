#include "PulseOutput.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include <chrono>

namespace {

// A server that answers at all answers within milliseconds; one that is stopped
// or stuck must not hold the user interface for longer than this.
constexpr std::chrono::milliseconds Patience(2000);

constexpr pa_stream_flags_t StreamFlags = pa_stream_flags_t(
    PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);

// Holds the server lock for one scope. Never held while waiting for the server.
class LoopLock
{
public:
    explicit LoopLock(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

} // namespace

PulseOutput::PulseOutput(const QByteArray &sinkName, int sampleRate, QObject *parent)
    : SpeechOutput(parent)
    , m_sinkName(sinkName)
    , m_sampleRate(sampleRate > 0 ? sampleRate : 22050)
    , m_contextState(PA_CONTEXT_UNCONNECTED)
    , m_streamState(PA_STREAM_UNCONNECTED)
{
    if (!connectContext() || !openStream())
        m_failed = true;
}

PulseOutput::~PulseOutput()
{
    // With the server's thread gone no callback can run, so the rest needs no lock.
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    closeStream(m_stream);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

bool PulseOutput::connectContext()
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME,
        QCoreApplication::applicationName().toUtf8().constData());
    m_context = pa_context_new_with_proplist(
        pa_threaded_mainloop_get_api(m_loop), nullptr, properties);
    pa_proplist_free(properties);
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, &PulseOutput::onContextState, this);
    // Never start a server of our own: no server means speaking on the clock.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (pa_threaded_mainloop_start(m_loop) < 0)
        return false;
    return waitUntil([this] { return m_contextState == PA_CONTEXT_READY; });
}

bool PulseOutput::openStream()
{
    bool connecting = false;
    {
        LoopLock lock(m_loop);
        const pa_sample_spec spec {PA_SAMPLE_S16LE, uint32_t(m_sampleRate), 1};
        m_stream = pa_stream_new(m_context, "Speech", &spec, nullptr);
        if (m_stream) {
            m_streamState = PA_STREAM_UNCONNECTED;
            pa_stream_set_state_callback(m_stream, &PulseOutput::onStreamState, this);
            pa_stream_set_underflow_callback(m_stream, &PulseOutput::onUnderflow, this);
            pa_buffer_attr attr;
            attr.maxlength = uint32_t(-1);
            attr.tlength = uint32_t(bytesFor(BufferMs));
            attr.prebuf = uint32_t(bytesFor(StartMs));
            attr.minreq = uint32_t(-1);
            attr.fragsize = uint32_t(-1);
            const pa_stream_flags_t flags
                = m_corked ? pa_stream_flags_t(StreamFlags | PA_STREAM_START_CORKED) : StreamFlags;
            m_spent = false;
            connecting = pa_stream_connect_playback(m_stream,
                             m_sinkName.isEmpty() ? nullptr : m_sinkName.constData(), &attr,
                             flags, nullptr, nullptr)
                == 0;
        }
        m_written = 0;
        m_lastPlayedMs = 0;
        m_drained = {};
    }
    return connecting && waitUntil([this] { return m_streamState == PA_STREAM_READY; });
}

void PulseOutput::closeStream(pa_stream *&stream)
{
    if (!stream)
        return;
    // Ours to end: its end must not count as a failure.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

bool PulseOutput::waitUntil(const std::function<bool()> &ready)
{
    std::unique_lock lock(m_waitMutex);
    const bool settled = m_settled.wait_for(lock, Patience, [&] { return m_failed || ready(); });
    if (!settled)
        m_failed = true;
    return !m_failed;
}

void PulseOutput::onContextState(pa_context *context, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    output->settle(output->m_contextState, state, PA_CONTEXT_IS_GOOD(state));
}

void PulseOutput::onStreamState(pa_stream *stream, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    output->settle(output->m_streamState, state, PA_STREAM_IS_GOOD(state));
}

void PulseOutput::onUnderflow(pa_stream *stream, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    Drained &drained = output->m_drained;
    pa_usec_t heard = 0;
    if (pa_stream_get_time(stream, &heard) != 0)
        return;
    const int64_t index = pa_stream_get_underflow_index(stream);
    const pa_sample_spec *spec = pa_stream_get_sample_spec(stream);
    drained.atUs = qint64(heard);
    drained.endUs = index >= 0 ? qint64(pa_bytes_to_usec(uint64_t(index), spec)) : drained.atUs;
    drained.since.start();
}

void PulseOutput::settle(std::atomic<int> &mirror, int state, bool good)
{
    mirror = state;
    if (!good)
        reportFailure();
    {
        std::lock_guard lock(m_waitMutex);
    }
    m_settled.notify_all();
}

void PulseOutput::reportFailure()
{
    m_failed = true;
    if (m_failureReported.exchange(true))
        return;
    // Runs on the server's thread; the player hears of it on its own.
    QMetaObject::invokeMethod(this, [this] { emit failed(); }, Qt::QueuedConnection);
}

bool PulseOutput::isAudible() const
{
    return !m_failed && m_streamState == PA_STREAM_READY;
}

qint64 PulseOutput::bytesFree() const
{
    // A corked stream would still take a buffer's worth; paused means nothing goes out.
    if (!isAudible() || m_corked || m_spent)
        return 0;
    size_t free = 0;
    {
        LoopLock lock(m_loop);
        free = pa_stream_writable_size(m_stream);
    }
    if (free == size_t(-1))
        return 0;
    return qint64(free - free % 2);
}

qint64 PulseOutput::write(const QByteArray &pcm)
{
    if (!isAudible() || m_corked || m_spent || pcm.size() < 2)
        return 0;
    size_t n = 0;
    {
        LoopLock lock(m_loop);
        const size_t free = pa_stream_writable_size(m_stream);
        if (free != size_t(-1)) {
            n = qMin(size_t(pcm.size()), free);
            n -= n % 2;
        }
        if (n > 0
            && pa_stream_write(m_stream, pcm.constData(), n, nullptr, 0, PA_SEEK_RELATIVE) != 0)
            n = 0;
    }
    m_written += qint64(n);
    return qint64(n);
}

void PulseOutput::cork(bool on)
{
    m_corked = on;
    if (!m_stream || m_failed || m_spent)
        return;
    LoopLock lock(m_loop);
    m_drained = {};
    // Sent at once; nothing waits for the server's answer.
    if (pa_operation *op = pa_stream_cork(m_stream, on ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(op);
}

void PulseOutput::suspend()
{
    cork(true);
}

void PulseOutput::resume()
{
    cork(false);
}

void PulseOutput::discard()
{
    // Silent at once, and nothing of it left on the server; the next utterance
    // gets a stream of its own.
    m_corked = false;
    m_spent = true;
    m_written = 0;
    m_lastPlayedMs = 0;
    if (!m_stream || m_failed)
        return;
    LoopLock lock(m_loop);
    m_drained = {};
    if (pa_operation *op = pa_stream_cork(m_stream, 1, nullptr, nullptr))
        pa_operation_unref(op);
    if (pa_operation *op = pa_stream_flush(m_stream, nullptr, nullptr))
        pa_operation_unref(op);
}

void PulseOutput::restartClock()
{
    // A fresh stream's clock starts at zero. A stream's own clock is not to be
    // trusted across utterances: it runs on while the stream stands empty.
    replaceStream();
    m_written = 0;
    m_lastPlayedMs = 0;
}

void PulseOutput::replaceStream()
{
    if (m_failed)
        return;
    // The server drops a stream's samples when it goes. The old one falls silent
    // at once but goes only once the new one is there: a sink left without
    // streams may change its latency, and PulseAudio's null sink then sleeps
    // for up to two seconds.
    pa_stream *old = m_stream;
    if (old) {
        LoopLock lock(m_loop);
        pa_stream_set_state_callback(old, nullptr, nullptr);
        pa_stream_set_underflow_callback(old, nullptr, nullptr);
        if (pa_operation *op = pa_stream_cork(old, 1, nullptr, nullptr))
            pa_operation_unref(op);
    }
    const bool opened = openStream();
    {
        LoopLock lock(m_loop);
        closeStream(old);
    }
    if (!opened)
        reportFailure();
}


qint64 PulseOutput::playedMs() const
{
    if (!isAudible() || m_spent)
        return m_lastPlayedMs;
    pa_usec_t now = 0;
    qint64 heardUs = -1;
    {
        LoopLock lock(m_loop);
        // The time of the sample being heard now: the sink's latency is taken off.
        if (pa_stream_get_time(m_stream, &now) == 0)
            heardUs = qint64(now);
        // That stands still once the stream ran dry, though the sink still
        // plays what it holds: count that out on the wall clock.
        if (m_drained.since.isValid() && !m_corked)
            heardUs = qMax(heardUs,
                qMin(m_drained.endUs, m_drained.atUs + m_drained.since.nsecsElapsed() / 1000));
    }
    if (heardUs >= 0) {
        const qint64 writtenMs = m_written * 1000 / (qint64(m_sampleRate) * 2);
        m_lastPlayedMs = qBound<qint64>(0, heardUs / 1000, writtenMs);
    }
    return m_lastPlayedMs;
}

qint64 PulseOutput::tailBytes() const
{
    // The server starts playing only once StartMs are there: however short an
    // utterance, this much silence after it gets all of it played.
    return bytesFor(StartMs);
}

qint64 PulseOutput::bytesFor(qint64 ms) const
{
    const qint64 bytes = qint64(m_sampleRate) * 2 * ms / 1000;
    return bytes - bytes % 2;
}

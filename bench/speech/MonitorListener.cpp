#include "MonitorListener.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;
// Small reads and fragments, so a sound is seen within a few milliseconds; the
// monitor's small latency request also makes the sink render in small blocks.
constexpr int FramesPerRead = Rate / 400;
// Quieter than this counts as silence (about -66 dB).
constexpr int Threshold = 16;

} // namespace

MonitorListener::MonitorListener()
{
    const pa_sample_spec spec {PA_SAMPLE_S16LE, Rate, Channels};
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    attr.fragsize = FramesPerRead * Channels * 2;
    int error = 0;
    m_pa = pa_simple_new(nullptr, "speech benchmark", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
        "listening", &spec, nullptr, &attr, &error);
    if (!m_pa) {
        m_error = pa_strerror(error);
        return;
    }
    m_lastSound = nowMs();
    m_thread = std::thread([this] { run(); });
}

MonitorListener::~MonitorListener()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_pa)
        pa_simple_free(m_pa);
}

double MonitorListener::nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void MonitorListener::arm(double startMs)
{
    std::lock_guard lock(m_mutex);
    m_armedAt = startMs;
    m_firstSound = -1;
}

double MonitorListener::firstSoundMs() const
{
    std::lock_guard lock(m_mutex);
    return m_firstSound;
}

double MonitorListener::silentForMs() const
{
    std::lock_guard lock(m_mutex);
    return nowMs() - m_lastSound;
}

void MonitorListener::startLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_logging = true;
}

std::vector<std::pair<double, double>> MonitorListener::takeLog()
{
    std::lock_guard lock(m_mutex);
    m_logging = false;
    return std::move(m_log);
}

void MonitorListener::run()
{
    std::vector<short> frames(FramesPerRead * Channels);
    while (!m_stop) {
        int error = 0;
        if (pa_simple_read(m_pa, frames.data(), frames.size() * sizeof(short), &error) < 0)
            return;
        const double readAt = nowMs();
        int peak = 0;
        for (short sample : frames)
            peak = std::max(peak, std::abs(int(sample)));
        std::lock_guard lock(m_mutex);
        if (m_logging)
            m_log.emplace_back(readAt, peak / 32768.0);
        if (peak < Threshold)
            continue;
        // A monitor is fed as the sink mixes, ahead of its own latency, so the
        // moment of reading is when the sound reached the server, give or take
        // one small fragment; both sides of a ratio are measured alike.
        if (m_firstSound < 0 && readAt >= m_armedAt)
            m_firstSound = readAt;
        m_lastSound = readAt;
    }
}

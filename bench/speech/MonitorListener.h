#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct pa_simple;

// Listens to what reaches the sound server: records the default sink's monitor
// on a thread of its own and notes when the first sound after a given moment
// was played into the sink.
class MonitorListener
{
public:
    MonitorListener();
    ~MonitorListener();

    bool isListening() const { return m_pa != nullptr; }
    std::string error() const { return m_error; }

    // Forgets what was heard; the next sound counts from startMs (nowMs()).
    void arm(double startMs);
    // When the first sound since arm() reached the server, or -1 if none yet.
    double firstSoundMs() const;
    // Milliseconds since the last sound (or since listening began).
    double silentForMs() const;
    // The loudness heard (peak of each small read, 0..1) with its time, from
    // startLog() to takeLog().
    void startLog();
    std::vector<std::pair<double, double>> takeLog();

    static double nowMs();

private:
    void run();

    pa_simple *m_pa = nullptr;
    std::string m_error;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    mutable std::mutex m_mutex;
    double m_armedAt = 0;
    double m_firstSound = -1;
    double m_lastSound = 0;
    bool m_logging = false;
    std::vector<std::pair<double, double>> m_log;
};

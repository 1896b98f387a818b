#pragma once

#include "VoiceCatalog.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class SpeechStream;

// espeak-ng for the whole program. espeak-ng keeps global state, so one worker
// thread makes every call into it: it sets the library up, lists the voices and
// synthesises the sentences handed to it, one at a time, in order.
class SpeechEngine
{
public:
    // espeak-ng's speaking rates, words per minute.
    static constexpr int MinimumRate = 80;
    static constexpr int MaximumRate = 450;
    static constexpr int NormalRate = 175;

    // Starts the worker on first use; it stops when the application ends.
    static SpeechEngine &instance();

    // These wait for the worker to have set espeak-ng up (a few milliseconds, once).
    bool isAvailable();
    QString errorString();
    const VoiceCatalog &voices();
    int sampleRate();

    // Queues one sentence for the stream, in the given voice and rate.
    void synthesize(std::shared_ptr<SpeechStream> stream, QByteArray utf8Text,
        QByteArray voiceIdentifier, int rate);

    ~SpeechEngine();
    SpeechEngine(const SpeechEngine &) = delete;
    SpeechEngine &operator=(const SpeechEngine &) = delete;

private:
    struct Job
    {
        std::shared_ptr<SpeechStream> stream;
        QByteArray text;
        QByteArray voice;
        int rate;
    };

    SpeechEngine();
    void stop();
    void waitUntilStarted();
    void run();
    void startLibrary();
    void perform(const Job &job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::shared_ptr<SpeechStream> m_running;
    bool m_stopping = false;
    bool m_started = false;

    // Written by the worker before m_started is set, read-only afterwards.
    bool m_available = false;
    QString m_error;
    VoiceCatalog m_voices;
    int m_sampleRate = 0;

    // Touched by the worker only.
    QByteArray m_currentVoice;
    int m_currentRate = 0;

    std::thread m_thread;
};

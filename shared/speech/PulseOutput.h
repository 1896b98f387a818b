#pragma once

#include "SpeechOutput.h"

#include <QElapsedTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// Plays on a PulseAudio server through a connection of its own. Each output
// connects afresh, so one made after the server restarted finds the new server
// (Qt's audio back end gives up on a lost server for the rest of the session).
//
// The server's thread only runs callbacks that set flags and wake waiters; the
// UI thread never waits for it without a time limit, so a server that dies or
// hangs at any moment costs at most a bounded wait and a failed() signal.
class PulseOutput : public SpeechOutput
{
    Q_OBJECT
public:
    // Enough to ride out a busy moment of the UI thread; pause and reset act at
    // once regardless, and the mouth follows what is heard, not what is sent.
    static constexpr qint64 BufferMs = 250;
    // Playback starts as soon as this much is there: the first piece the engine
    // delivers is larger, so the first words go out the moment they exist.
    static constexpr qint64 StartMs = 10;

    // sinkName: the server's name of the sink (QAudioDevice::id()); empty for
    // the server's default sink.
    PulseOutput(const QByteArray &sinkName, int sampleRate, QObject *parent = nullptr);
    ~PulseOutput() override;

    // False when no server could be reached or the sink refused the stream.
    bool isOpen() const { return isAudible(); }

    qint64 bytesFree() const override;
    qint64 write(const QByteArray &pcm) override;
    void suspend() override;
    void resume() override;
    void discard() override;
    void restartClock() override;
    qint64 playedMs() const override;
    qint64 tailBytes() const override;
    bool isAudible() const override;

private:
    static void onContextState(pa_context *context, void *self);
    static void onStreamState(pa_stream *stream, void *self);
    static void onUnderflow(pa_stream *stream, void *self);

    bool connectContext();
    bool openStream();
    static void closeStream(pa_stream *&stream);
    void replaceStream();
    void cork(bool on);
    // Waits, without holding the server lock, until ready() or a failure; false
    // on a failure or after the time limit.
    bool waitUntil(const std::function<bool()> &ready);
    // On the server's thread: mirrors a new state and wakes whoever waits.
    void settle(std::atomic<int> &mirror, int state, bool good);
    void reportFailure();
    qint64 bytesFor(qint64 ms) const;

    const QByteArray m_sinkName;
    const int m_sampleRate;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;

    // Mirrors of the server objects' states, written on the server's thread.
    std::atomic<int> m_contextState;
    std::atomic<int> m_streamState;
    std::atomic<bool> m_failed {false};
    std::atomic<bool> m_failureReported {false};
    std::mutex m_waitMutex;
    std::condition_variable m_settled;

    // UI thread only.
    bool m_corked = false;
    // Discarded: the stream takes nothing more until the next utterance's.
    bool m_spent = false;
    qint64 m_written = 0; // written to the current stream, since restartClock()
    mutable qint64 m_lastPlayedMs = 0;

    // When the stream last ran dry, what was heard then and what the sink had
    // been given; guarded by the server lock.
    struct Drained
    {
        QElapsedTimer since;
        qint64 atUs = 0;
        qint64 endUs = 0;
    };
    Drained m_drained;
};

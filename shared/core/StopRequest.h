#pragma once

#include <QObject>

class QEventLoop;

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

// A request from outside to stop the work of a program that runs without a
// window (Ctrl+C, SIGTERM from the player's Cancel, SIGHUP). The signal only
// sets a flag and wakes a watcher thread, which tells the event loop, so a
// wait on the engines ends at once and the work stops at its next step. Work
// that holds the program longer (a long computation in one piece) is ended
// by the watcher itself after a short grace, once it has removed what the
// work has said it would leave behind: nothing half made stays on the disk.
class StopRequest : public QObject
{
    Q_OBJECT
public:
    static StopRequest &instance();

    // From now on the signals ask to stop; call before the work begins.
    void catchSignals();
    // Whether a stop was asked; safe from any thread.
    static bool isRequested();
    static const std::atomic<bool> *flag();

    // Makes a wait end when a stop is asked. False when one was asked
    // already: the wait is not to begin.
    static bool endsOnStop(QEventLoop &wait);

    // What the watcher runs, should it have to end the program: the removal
    // of a file or folder the work is writing, for as long as this lives.
    class LeftBehind
    {
    public:
        explicit LeftBehind(const std::function<void()> &remove);
        ~LeftBehind();
        LeftBehind(const LeftBehind &) = delete;
        LeftBehind &operator=(const LeftBehind &) = delete;

    private:
        int m_id;
    };

    // How long the work is given to stop by itself before the watcher ends it.
    static constexpr int GraceMs = 1200;

signals:
    // In the event loop, once, when a stop is first asked.
    void requested();

private:
    StopRequest() = default;
    void watch(int fd);
    int leaveNothingAt(const std::function<void()> &remove);
    void forget(int id);

    std::mutex m_mutex;
    std::map<int, std::function<void()>> m_cleanups;
    int m_next = 0;
    bool m_catching = false;
};

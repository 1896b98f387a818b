/*
 * Turns a signal into a flag, a queued Qt signal and, at the last, a forced exit. The handler
 * writes one byte to a pipe; the watcher thread blocked on the other end announces the stop, waits
 * GraceMs, then runs the registered cleanups and exits. A process that ends within that time never
 * reaches them.
 */
#include "StopRequest.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> stopAsked {false};
int wakeFd = -1;

// Just an atomic store and write(), which may run inside a signal handler; taking a lock here
// could deadlock.
void onSignal(int)
{
    stopAsked = true;
    const char byte = 's';
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &byte, 1);
}

} // namespace

StopRequest &StopRequest::instance()
{
    static StopRequest *request = new StopRequest; // lives as long as the watcher
    return *request;
}

bool StopRequest::isRequested()
{
    return stopAsked.load();
}

const std::atomic<bool> *StopRequest::flag()
{
    return &stopAsked;
}

void StopRequest::catchSignals()
{
    if (m_catching)
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    m_catching = true;
    // Set before the handlers go in, so the first signal finds the pipe ready.
    wakeFd = fds[1];
    std::thread([this, fd = fds[0]] { watch(fd); }).detach();
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void StopRequest::watch(int fd)
{
    char byte;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) { }
    QMetaObject::invokeMethod(this, &StopRequest::requested, Qt::QueuedConnection);
    std::this_thread::sleep_for(std::chrono::milliseconds(GraceMs));
    // Still here: the work did not come to a step where it could stop.
    {
        // Held until the exit: a LeftBehind being destroyed waits for it, and a cleanup that made
        // or destroyed one would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &cleanup : m_cleanups)
            cleanup.second();
    }
    static const char said[] = "orvaplay: The export was cancelled.\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, said, sizeof said - 1);
    std::_Exit(1);
}

int StopRequest::leaveNothingAt(const std::function<void()> &remove)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cleanups[++m_next] = remove;
    return m_next;
}

void StopRequest::forget(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cleanups.erase(id);
}

bool StopRequest::endsOnStop(QEventLoop &wait)
{
    // Connected before the flag is read, so a stop arriving in between is not missed.
    QObject::connect(&instance(), &StopRequest::requested, &wait, &QEventLoop::quit);
    return !isRequested();
}

StopRequest::LeftBehind::LeftBehind(const std::function<void()> &remove)
    : m_id(instance().leaveNothingAt(remove))
{ }

StopRequest::LeftBehind::~LeftBehind()
{
    instance().forget(m_id);
}

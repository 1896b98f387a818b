#include "StartupTrace.h"

#include <QByteArray>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

struct Trace
{
    QByteArray path = qgetenv("ORVANTA_STARTUP_TRACE");
    std::FILE *file = path.isEmpty() ? nullptr : std::fopen(path.constData(), "a");
    std::mutex lock;
};

Trace &trace()
{
    static Trace t;
    return t;
}

} // namespace

namespace StartupTrace {

bool enabled()
{
    return trace().file != nullptr;
}

void mark(const char *what)
{
    Trace &t = trace();
    if (!t.file)
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::lock_guard guard(t.lock); // marks may come from worker threads
    std::fprintf(t.file, "%lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
        what);
    std::fflush(t.file); // a program that ends abruptly keeps its marks
}

} // namespace StartupTrace

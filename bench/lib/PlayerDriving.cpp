/*
 * Drives the player inside a benchmark's own process and measures it with the monotonic clock and
 * /proc. startPlayer brings the forms up, then leans on waitFor, which keeps the event loop
 * running while it polls a condition. A benchmark reads nowMs and familyCpuMs before and after a
 * stretch, then puts its figures through percentile and verdict. The CPU figures are differences
 * between two calls, since familyCpuMs walks /proc afresh each time and keeps nothing.
 */
#include "PlayerDriving.h"

#include "AgentWindow.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "SpeechControl.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/frmMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The fields of /proc/PID/stat after the command name (which may hold spaces,
// in brackets): state, parent, ...; none when the process is gone.
QList<QByteArray> statFields(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // Cutting after the last bracket and its space keeps the indexes fixed whatever the name
    // holds: "12 (a b) S 1" gives f[0] = "S" and f[1] = "1".
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// CPU time of a process and its threads, in milliseconds.
double processCpuMs(pid_t pid)
{
    const QList<QByteArray> f = statFields(pid);
    if (f.size() < 13)
        return 0;
    // User and system time in clock ticks: at 100 ticks a second, 150 + 50 ticks make 2000 ms.
    return (f[11].toDouble() + f[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

pid_t parentOf(pid_t pid)
{
    const QList<QByteArray> f = statFields(pid);
    return f.size() > 1 ? pid_t(f[1].toInt()) : 0;
}

} // namespace

namespace PlayerDriving {

double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    look.start(50);
    // Checked before the loop starts, so a condition that already holds costs no 50 ms tick.
    if (!done())
        loop.exec();
    return done();
}

double percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank: ten values at q = 0.95 give 0.95 * 9 + 0.5 = 9.05, so index 9,
    // the largest.
    return values[std::min(values.size() - 1, size_t(q * double(values.size() - 1) + 0.5))];
}

double familyCpuMs()
{
    const pid_t self = getpid();
    double total = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        // Climbs from each process towards init; our own matches at the first step, and a process
        // that has gone yields parent 0, which ends the climb.
        for (pid_t p = pid; p > 1; p = parentOf(p)) {
            if (p == self) {
                total += processCpuMs(pid);
                break;
            }
        }
    }
    return total;
}

void verdict(const char *what, double value, const char *unit, const char *goal, bool met)
{
    std::printf(
        "%-46s %8.2f %-3s  goal %-8s %s\n", what, value, unit, goal, met ? "met" : "NOT MET");
}

bool startPlayer(const QString &project)
{
    // Static, so the lock outlives this call and is held while the benchmark runs.
    static InstanceLock lock(QStringLiteral("OrvaplayBench"));
    if (project.isEmpty() || Module1::StartPlayer({project}, lock) == Module1::Start::Ended)
        return false;
    frmMain *form = Forms::main();
    waitFor([form] { return form->AnimPhase == 2; }, 60000);
    if (!Voice().errorString().isEmpty() || !AgentWindow::get()->isVisible()) {
        std::fprintf(stderr, "no agent speaks: %s\n", qPrintable(Voice().errorString()));
        return false;
    }
    return true;
}

} // namespace PlayerDriving

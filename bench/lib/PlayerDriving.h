#pragma once

#include <QString>

#include <functional>
#include <vector>

// What the benchmarks that drive the player in their own process share: a
// clock, waiting on events, figures of a sample, the CPU of the process with
// its page processes, and the line that holds a figure against its goal.
namespace PlayerDriving {

// CLOCK_MONOTONIC, in milliseconds.
double nowMs();
// Runs events until done() or the time is up, looking every 50 ms: the waiting
// itself costs no CPU. Returns done().
bool waitFor(const std::function<bool()> &done, int timeoutMs);
// The value at q (0 .. 1) of the sorted sample; 0 for none.
double percentile(std::vector<double> values, double q);
// CPU time of this process and every process below it (the page view's
// renderer and helpers), in milliseconds.
double familyCpuMs();
void verdict(const char *what, double value, const char *unit, const char *goal, bool met);

// Starts the player's forms on the project as Orvaplay does, and waits until
// its window has opened and its agent stands on it. False, saying why on
// stderr, when there is no speaking agent.
bool startPlayer(const QString &project);

} // namespace PlayerDriving

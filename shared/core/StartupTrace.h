#pragma once

// The moments of a program's start-up, for the benchmarks. Off unless the
// environment variable ORVANTA_STARTUP_TRACE names a file; then every mark
// appends one line "<CLOCK_MONOTONIC nanoseconds> <what>" to it, so the marks
// of several processes, and of a listener outside them, share one clock.
// Off, a mark costs one test of a flag.
namespace StartupTrace {

bool enabled();
void mark(const char *what);

} // namespace StartupTrace

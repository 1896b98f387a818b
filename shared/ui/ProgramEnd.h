#pragma once

#include <functional>

// Ends the program at once: every window goes without further events. Tests
// replace what ending means, so a suite can press Exit and go on.
namespace ProgramEnd {

void now();
void setForTesting(std::function<void()> end);

} // namespace ProgramEnd

#pragma once

#include <QString>

// GStreamer, started once for the whole program.
namespace GstRuntime {

// Starts GStreamer on first use; false, with a message, when it cannot start.
bool start(QString *error = nullptr);

} // namespace GstRuntime

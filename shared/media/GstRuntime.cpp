/*
 * Initialises GStreamer once per process and keeps the outcome in statics, so a failed first
 * attempt is reported again to later callers and not retried.
 */
#include "GstRuntime.h"

#include <QCoreApplication>

#include <gst/gst.h>

#include <mutex>

namespace GstRuntime {

bool start(QString *error)
{
    static std::once_flag once;
    static bool started = false;
    static QString failure;
    std::call_once(once, [] {
        GError *why = nullptr;
        started = gst_init_check(nullptr, nullptr, &why);
        if (!started)
            failure = QCoreApplication::translate("GstRuntime", "GStreamer could not start: %1")
                          .arg(why ? QString::fromUtf8(why->message) : QString());
        if (why)
            g_error_free(why);
    });
    // A caller that passes null learns only the result.
    if (!started && error)
        *error = failure;
    return started;
}

} // namespace GstRuntime

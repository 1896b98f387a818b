#include "GstMessageText.h"

#include <gst/gst.h>

namespace GstMessageText {

QString of(GstMessage *errorMessage)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(errorMessage, &error, &debug);
    QString text = error ? QString::fromUtf8(error->message) : QString();
    // The debug text ends with the reason in the system's words, after the
    // place in the source it came from.
    const QString detail = debug ? QString::fromUtf8(debug) : QString();
    const qsizetype colon = detail.lastIndexOf(QStringLiteral(":\n"));
    const QString reason = (colon >= 0 ? detail.mid(colon + 2) : QString()).trimmed();
    if (!reason.isEmpty() && !reason.contains(u'/') && !text.contains(reason))
        text += QStringLiteral(" (%1)").arg(reason);
    if (error)
        g_error_free(error);
    g_free(debug);
    return text;
}

} // namespace GstMessageText

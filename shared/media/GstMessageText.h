#pragma once

#include <QString>

typedef struct _GstMessage GstMessage;

// What a GStreamer error message says, for the user: its text and, when the
// element told it, the system's reason (such as a full disk).
namespace GstMessageText {

QString of(GstMessage *errorMessage);

} // namespace GstMessageText

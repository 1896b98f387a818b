#pragma once

#include <QString>

// For routines that answer false on a failure and say why in an error text the
// caller may leave out (nullptr): sets the text when asked for, answers false.
inline bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

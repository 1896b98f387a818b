#pragma once

#include <QString>

// The one way an export tells the program that runs it, and a person at a
// terminal, what it does: one line at a time on its standard error.
//   "page 2 of 5, 40 %"            how far it is: a step, then the percent of the whole
//   "orvaplay: The page cannot…"   a warning; the last one before a failing end is the error
//   anything else                  what it made, told at its end
class ExportLine
{
public:
    enum class Kind { Progress, Message, Told };

    Kind kind = Kind::Told;
    QString text; // the step, the message without its prefix, or the line
    int percent = 0;

    static ExportLine parse(const QString &line);

    static QString progress(const QString &step, int percent);
    static QString message(const QString &text);

    // Before each message, as a terminal shows it.
    static constexpr const char *Prefix = "orvaplay: ";
};

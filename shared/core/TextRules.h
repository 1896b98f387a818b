#pragma once

#include <QString>
#include <QStringList>

// Small text rules both programs apply to what users type or pass.
namespace TextRules {

// Leading and trailing spaces only; tabs and other white space stay.
QString trimSpaces(const QString &text);

// A path that starts with a double quote loses its first and its last character
// (the last one is not tested).
QString stripQuotes(const QString &path);

// The player's project path: its arguments joined by single spaces, trimmed, and
// when it starts with a double quote, without its first and last character.
QString projectPathFromArguments(const QStringList &arguments);

// The number at the start of a text: leading spaces skipped, an optional sign,
// digits with an optional decimal point; 0 when the text starts with no number.
double numericValue(const QString &text);

// The text with a zero-width space wherever a line may break inside a run of more
// than `longest` characters without a space (a long path or file name): after a
// folder separator, a dot, a dash or an underscore, and at least every `longest`
// characters. A message box then wraps such a run instead of growing to fit it.
QString breakLongRuns(const QString &text, int longest);

} // namespace TextRules

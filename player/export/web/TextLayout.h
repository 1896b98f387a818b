#pragma once

#include <QString>

// Tells apart a plain text that is laid out by its spaces (columns, a table,
// a licence's indented clauses), which needs a type whose letters all take
// the same width, from running text, which reads better in a proportional
// type wrapped to the page.
class TextLayout
{
public:
    static bool isLaidOut(const QString &text);
};

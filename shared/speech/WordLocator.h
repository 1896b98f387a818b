#pragma once

#include <QString>

// Finds, in a sentence, the word that an espeak-ng word event names.
//
// espeak-ng counts Unicode code points from 1, and its word events are rough:
// inside a number it names each digit group in turn, some events point at the
// space or the punctuation before a word, and their lengths are often wrong.
// So only the position is taken, and the word is found in the text itself:
// the word (by Unicode's word boundaries) at that place; on punctuation, the
// next word in the same run of non-spaces, else the punctuation itself (an
// "&" read as "and", an emoji read by its name).
namespace WordLocator {

struct Span
{
    qsizetype start = -1;
    qsizetype length = 0;
    bool isValid() const { return start >= 0; }
    bool operator==(const Span &other) const
    {
        return start == other.start && length == other.length;
    }
};

// The QChar index of code point `codePoint` (counted from 1); -1 outside the text.
qsizetype indexOfCodePoint(const QString &text, int codePoint);

// The word at or after `index`; invalid when only spaces follow.
Span wordAt(const QString &sentence, qsizetype index);

// The word a word event at `codePoint` (counted from 1) names in the sentence.
Span wordOfEvent(const QString &sentence, int codePoint);

} // namespace WordLocator

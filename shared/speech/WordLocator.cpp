/*
 * Turns the rough position of a word event into a span of the sentence. wordOfEvent chains the
 * other two: indexOfCodePoint gives a QChar index, and wordAt widens it to a word. A position
 * outside the text travels through as -1 and comes out as an invalid Span.
 */
#include "WordLocator.h"

#include <QTextBoundaryFinder>

namespace {

bool isWordLike(QStringView piece)
{
    for (const QChar c : piece) {
        if (c.isLetterOrNumber())
            return true;
    }
    return false;
}

} // namespace

namespace WordLocator {

qsizetype indexOfCodePoint(const QString &text, int codePoint)
{
    if (codePoint < 1)
        return -1;
    qsizetype i = 0;
    // A surrogate pair is one code point but two QChars: in an emoji followed by "ab", code point
    // 3 is index 3.
    for (int n = 1; n < codePoint && i < text.size(); ++n)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    return i < text.size() ? i : -1;
}

Span wordAt(const QString &sentence, qsizetype index)
{
    if (index < 0)
        return {};
    while (index < sentence.size() && sentence.at(index).isSpace())
        ++index;
    if (index >= sentence.size())
        return {};

    QTextBoundaryFinder words(QTextBoundaryFinder::Word, sentence);
    words.setPosition(index);
    const qsizetype first = words.isAtBoundary() ? index : words.toPreviousBoundary();
    words.setPosition(first);
    qsizetype start = first;
    qsizetype end = words.toNextBoundary();
    const Span own {first, end - first};
    // Punctuation: the word it leads into, if that word is in the same run.
    while (!isWordLike(QStringView(sentence).mid(start, end - start))) {
        // In "(word" the bracket ends where the word starts, so the loop moves on; before a space
        // it stops.
        if (end < 0 || end >= sentence.size() || sentence.at(end).isSpace())
            return own;
        start = end;
        end = words.toNextBoundary();
        if (end < 0)
            return own;
    }
    return {start, end - start};
}

Span wordOfEvent(const QString &sentence, int codePoint)
{
    return wordAt(sentence, indexOfCodePoint(sentence, codePoint));
}

} // namespace WordLocator

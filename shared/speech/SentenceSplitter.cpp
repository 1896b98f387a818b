#include "SentenceSplitter.h"

namespace {

bool isTerminator(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case '!':
    case '?':
    case 0x2026: // …
    case 0x3002:
    case 0xff01:
    case 0xff1f: // 。！？
        return true;
    default:
        return false;
    }
}

bool isCloser(QChar c)
{
    switch (c.unicode()) {
    case '"':
    case '\'':
    case ')':
    case ']':
    case '}':
    case 0x2019:
    case 0x201d:
    case 0x00bb: // ’ ” »
        return true;
    default:
        return false;
    }
}

bool isClauseMark(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':');
}

// CJK marks end a sentence even with no space after them.
bool needsNoSpace(QChar c)
{
    return c.unicode() >= 0x3000;
}

} // namespace

SentenceSplitter::SentenceSplitter(const QString &text)
    : m_text(text)
    , m_pos(skipSpace(0))
{ }

bool SentenceSplitter::atEnd() const
{
    return m_pos >= m_text.size();
}

QString SentenceSplitter::next()
{
    if (atEnd())
        return QString();
    const qsizetype end = endOfSentence(m_pos);
    m_lastStart = m_pos;
    QString piece = m_text.mid(m_pos, end - m_pos);
    // espeak-ng reads a text up to its first zero, and control characters are noise.
    for (QChar &c : piece) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    m_pos = skipSpace(end);
    return piece.trimmed();
}

qsizetype SentenceSplitter::skipSpace(qsizetype from) const
{
    while (from < m_text.size() && (m_text.at(from).isSpace() || m_text.at(from).unicode() < 0x20))
        ++from;
    return from;
}

qsizetype SentenceSplitter::endOfSentence(qsizetype from) const
{
    const qsizetype size = m_text.size();
    const qsizetype limit = qMin(size, from + MaximumLength);
    qsizetype clauseCut = -1;
    qsizetype spaceCut = -1;
    for (qsizetype i = from; i < limit; ++i) {
        const QChar c = m_text.at(i);
        if (isTerminator(c)) {
            qsizetype end = i + 1;
            while (end < size && (isTerminator(m_text.at(end)) || isCloser(m_text.at(end))))
                ++end;
            if (end >= size || m_text.at(end).isSpace() || needsNoSpace(c))
                return end;
            i = end - 1;
        } else if (c == QLatin1Char('\n')) {
            // A blank line ends a paragraph; a single line break is just a space.
            qsizetype j = i + 1;
            while (j < size && m_text.at(j).isSpace() && m_text.at(j) != QLatin1Char('\n'))
                ++j;
            if (j < size && m_text.at(j) == QLatin1Char('\n'))
                return i;
            spaceCut = i;
        } else if (c.isSpace()) {
            if (i > from && isClauseMark(m_text.at(i - 1)))
                clauseCut = i;
            spaceCut = i;
        }
    }
    if (limit >= size)
        return size;
    // A clause mark near the start would leave a stump; a space near the limit is better.
    if (clauseCut > from + MaximumLength / 2)
        return clauseCut;
    if (spaceCut > from)
        return spaceCut;
    // One endless word: cut it, but never between the halves of a surrogate pair.
    qsizetype cut = limit;
    if (m_text.at(cut - 1).isHighSurrogate())
        --cut;
    return cut;
}

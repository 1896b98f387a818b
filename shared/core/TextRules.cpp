/*
 * Cleans up typed or passed text by scanning it character by character, without regular
 * expressions or state between calls. The path from the command line goes through the trimming and
 * quote rules in turn; the number reader and the line breaker stand alone.
 */
#include "TextRules.h"

namespace TextRules {

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    // Stops at begin, so a text of spaces alone gives an empty one.
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString stripQuotes(const QString &path)
{
    if (!path.startsWith(u'"'))
        return path;
    QString inner = path.mid(1);
    // A lone quote is already empty here, and chopping that is harmless.
    inner.chop(1);
    return inner;
}

QString projectPathFromArguments(const QStringList &arguments)
{
    // Trimmed first, as a quote behind a space would not be seen as the first character.
    return stripQuotes(trimSpaces(arguments.join(u' ')));
}

double numericValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // isDigit() also accepts digits of other scripts, hence the ASCII test.
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0;
    // Only the scanned part is converted, so "-12.5px" gives -12.5, "1.2.3" gives 1.2 and "1e5"
    // gives 1.
    return text.mid(start, i - start).toDouble();
}

QString breakLongRuns(const QString &text, int longest)
{
    constexpr QChar Break(0x200B);
    QString out;
    // Only an estimate, as marks can add more breaks; qMax keeps a zero from dividing.
    out.reserve(text.size() + text.size() / qMax(1, longest) + 8);
    qsizetype runStart = 0;
    while (runStart < text.size()) {
        qsizetype runEnd = runStart;
        while (runEnd < text.size() && !text.at(runEnd).isSpace())
            ++runEnd;
        const QStringView run = QStringView(text).mid(runStart, runEnd - runStart);
        if (run.size() <= longest) {
            out += run;
        } else {
            int sinceBreak = 0;
            for (qsizetype i = 0; i < run.size(); ++i) {
                const QChar c = run.at(i);
                out += c;
                ++sinceBreak;
                const bool last = i + 1 == run.size();
                // A break after a mark restarts the count: with longest 4, "ab/cdefgh" parts into
                // "ab/", "cdef" and "gh". After a high surrogate the break waits one unit more.
                const bool mark = c == u'/' || c == u'\\' || c == u'.' || c == u'-' || c == u'_';
                // Never between the halves of a surrogate pair.
                if (!last && !c.isHighSurrogate() && (mark || sinceBreak >= longest)) {
                    out += Break;
                    sinceBreak = 0;
                }
            }
        }
        // The white space after the run, as it was.
        while (runEnd < text.size() && text.at(runEnd).isSpace())
            out += text.at(runEnd++);
        runStart = runEnd;
    }
    return out;
}

} // namespace TextRules

#include "TextRules.h"

namespace TextRules {

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString stripQuotes(const QString &path)
{
    if (!path.startsWith(u'"'))
        return path;
    QString inner = path.mid(1);
    inner.chop(1);
    return inner;
}

QString projectPathFromArguments(const QStringList &arguments)
{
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
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0;
    return text.mid(start, i - start).toDouble();
}

} // namespace TextRules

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

} // namespace TextRules

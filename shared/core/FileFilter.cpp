/*
 * Works on filter strings in which descriptions and patterns alternate between "|", with ";"
 * between the patterns of one entry. One routine builds such a string, one turns it into Qt's form
 * and one tests a file name against its first entry, so they depend on the same order of parts.
 */
#include "FileFilter.h"

#include <QRegularExpression>

namespace FileFilter {

QString caseBlindPattern(const QString &pattern)
{
    QString out;
    for (QChar c : pattern) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        // Digits, dots and stars have one case and pass unchanged: "*.mp3" becomes "*.[Mm][Pp]3".
        if (lower != upper)
            out += u'[' + QString(upper) + QString(lower) + u']';
        else
            out += c;
    }
    return out;
}

QStringList toQtFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Parts go in pairs; a description left without patterns at the end is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        // Qt reads the patterns from the last parentheses; drop the ones in the description.
        const qsizetype paren = description.lastIndexOf(u'(');
        if (paren > 0 && description.endsWith(u')'))
            description = description.left(paren).trimmed();
        QStringList patterns;
        for (const QString &p : parts.at(i + 1).split(u';', Qt::SkipEmptyParts))
            patterns << caseBlindPattern(p.trimmed());
        result << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
    }
    return result;
}

QString everyFormatFirst(
    const QString &description, const QString &ownFilter, const QStringList &morePatterns)
{
    QStringList patterns = ownFilter.section(u'|', 1, 1).split(u';', Qt::SkipEmptyParts);
    for (const QString &pattern : morePatterns) {
        if (!patterns.contains(pattern, Qt::CaseInsensitive))
            patterns << pattern;
    }
    const QString joined = patterns.join(u';');
    // A single arg() call fills the places in one pass, so a "%2" inside a description is not
    // replaced in turn.
    return QStringLiteral("%1 (%2)|%2|%3|All files (*)|*").arg(description, joined, ownFilter);
}

bool firstShows(const QString &filter, const QString &path)
{
    const QString name = path.section(u'/', -1);
    if (name.isEmpty())
        return false;
    const QStringList wildcards = filter.section(u'|', 1, 1).split(u';', Qt::SkipEmptyParts);
    for (const QString &wildcard : wildcards) {
        // The expression is anchored at both ends, so "*.ov" does not show "x.ovd".
        const QRegularExpression pattern(
            QRegularExpression::wildcardToRegularExpression(wildcard.trimmed()),
            QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(name).hasMatch())
            return true;
    }
    return false;
}

} // namespace FileFilter

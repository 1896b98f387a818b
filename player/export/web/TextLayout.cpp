#include "TextLayout.h"

#include <QRegularExpression>
#include <QStringList>

bool TextLayout::isLaidOut(const QString &text)
{
    // A tab, or a run of spaces inside a line, lines things up, except the
    // two spaces that some typists put after a sentence.
    static const QRegularExpression gap(QStringLiteral("\\S(\\t|(?<![.!?:;])  | {3,})\\s*\\S"));
    static const QRegularExpression indent(QStringLiteral("^(\\t| {2,})\\S"));
    int lines = 0;
    int gapped = 0;
    int indented = 0;
    const QStringList all = text.split(QLatin1Char('\n'));
    for (const QString &line : all) {
        if (line.trimmed().isEmpty())
            continue;
        ++lines;
        if (gap.match(line).hasMatch())
            ++gapped;
        if (indent.match(line).hasMatch())
            ++indented;
    }
    // One first-line indent per paragraph is running text; clauses, verse
    // and centred headings indent many of the lines.
    return gapped >= 2 || (indented >= 3 && indented * 5 >= lines * 2);
}

#pragma once

#include <QString>
#include <QStringList>

// Turns "Desc (*.A;*.B)|*.A;*.B|Other|*.C" into Qt name filters. Patterns are
// made case-blind ("*.Ovd" also shows x.OVD), as users of the format expect.
namespace FileFilter {

QStringList toQtFilters(const QString &filter);
// "<description> (own and more patterns)|...", then ownFilter as it is, then every
// file: the first entry offers all a format list names plus what is common here.
QString everyFormatFirst(
    const QString &description, const QString &ownFilter, const QStringList &morePatterns);
// "*.Ovd" -> "*.[Oo][Vv][Dd]"
QString caseBlindPattern(const QString &pattern);
// Whether the filter's first entry shows a file of this name (its folder aside),
// matched as the dialog matches, in any letter case.
bool firstShows(const QString &filter, const QString &path);

} // namespace FileFilter

#pragma once

#include <QString>
#include <QStringList>

// Turns "Desc (*.A;*.B)|*.A;*.B|Other|*.C" into Qt name filters. Patterns are
// made case-blind ("*.Ovd" also shows x.OVD), as users of the format expect.
namespace FileFilter {

QStringList toQtFilters(const QString &filter);
// "*.Ovd" -> "*.[Oo][Vv][Dd]"
QString caseBlindPattern(const QString &pattern);

} // namespace FileFilter

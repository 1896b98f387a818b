#pragma once

#include <QString>
#include <QStringList>

// Where a page's recorded narration lies: beside the page, named after it,
// "cells.html.narration.opus", with its words' timeline in
// "cells.html.narration.words". A project file knows nothing of them, so a
// player that does not look for them shows the page as before.
namespace NarrationFiles {

// The kinds of sound a narration may be, in the order they are looked for.
QStringList extensions();

// The narration of the page at pagePath; empty when it has none.
QString find(const QString &pagePath);
// The name a narration of that kind takes beside the page.
QString pathFor(const QString &pagePath, const QString &extension);
// The timeline kept beside a narration.
QString wordsPath(const QString &narrationPath);
// Whether fileName is the narration, or its timeline, of a page named pageName.
bool belongsTo(const QString &fileName, const QString &pageName);

} // namespace NarrationFiles

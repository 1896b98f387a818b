/*
 * Builds and takes apart names made of the page's file name, a fixed infix and a kind. The order
 * of extensions() decides which narration find() returns when a page has several.
 */
#include "NarrationFiles.h"

#include <QFileInfo>

namespace NarrationFiles {

namespace {
const QString Infix = QStringLiteral(".narration.");
}

QStringList extensions()
{
    return {QStringLiteral("opus"), QStringLiteral("ogg"), QStringLiteral("wav"),
        QStringLiteral("flac"), QStringLiteral("mp3"), QStringLiteral("m4a")};
}

QString pathFor(const QString &pagePath, const QString &extension)
{
    return pagePath + Infix + extension;
}

QString find(const QString &pagePath)
{
    for (const QString &extension : extensions()) {
        const QString path = pathFor(pagePath, extension);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString wordsPath(const QString &narrationPath)
{
    // Cut at the last infix, "cells.html.narration.opus" becomes "cells.html.narration.words"; a
    // path without one gets the ending appended.
    const qsizetype at = narrationPath.lastIndexOf(Infix);
    return (at >= 0 ? narrationPath.left(at) : narrationPath) + Infix + QStringLiteral("words");
}

bool belongsTo(const QString &fileName, const QString &pageName)
{
    if (pageName.isEmpty() || !fileName.startsWith(pageName + Infix))
        return false;
    // The whole rest must match, so "opus.bak" is refused.
    const QString kind = fileName.mid(pageName.size() + Infix.size());
    return kind == QLatin1String("words") || extensions().contains(kind);
}

} // namespace NarrationFiles

/*
 * Answers with the folder set for testing while there is one, else with the executable's own; both
 * get a closing slash, so a file name can be appended directly.
 */
#include "AppFolder.h"

#include <QCoreApplication>

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
} // namespace

namespace AppFolder {

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    return withSlash(QCoreApplication::applicationDirPath());
}

void setPathForTesting(const QString &folder)
{
    overridden() = folder.isEmpty() ? QString() : withSlash(folder);
}

} // namespace AppFolder

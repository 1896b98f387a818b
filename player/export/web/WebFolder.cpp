/*
 * Checks the target folder, leaves the staging and the swap to FolderSwap, and marks a finished
 * export so that a later one may replace it. The order is prepare(), writing into staging(), then
 * commit(), or discard() after a failure.
 */
#include "WebFolder.h"

#include "CheckedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

const char WebFolder::MarkerName[] = ".orvanta-web-export";

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WebFolder", text);
}

} // namespace

WebFolder::WebFolder(const QString &folder)
    : m_swap(QFileInfo(folder).absoluteFilePath(), QStringLiteral(".exporting"))
{ }

bool WebFolder::isReplaceable(const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    // exists() follows links, so a dangling one counts as missing; the second test sends it on to
    // be refused like any other link.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isDir() || info.isSymLink()) {
        *error = tr("\"%1\" is not a folder; the show is exported into a folder of its own.")
                     .arg(shown);
        return false;
    }
    const QDir dir(folder);
    // Hidden and system entries count too, so a folder with only a dot file in it is not empty.
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        || QFileInfo(dir.filePath(QString::fromLatin1(MarkerName))).isFile())
        return true;
    *error = tr("The folder \"%1\" holds other files. Choose an empty folder, or a new one: an "
                "export replaces the folder as a whole.")
                 .arg(shown);
    return false;
}

bool WebFolder::prepare(QString *error)
{
    // Recovery comes first, so that the check sees the folder as recovery leaves it.
    if (!m_swap.recover(error) || !isReplaceable(m_swap.folder(), error))
        return false;
    // A new folder may be named inside folders still to be made.
    QDir().mkpath(QFileInfo(m_swap.folder()).path());
    return m_swap.prepare(error);
}

bool WebFolder::commit(QString *error)
{
    QString why;
    // Without the marker the next export into this folder would be refused.
    const QString marker = staging() + u'/' + QString::fromLatin1(MarkerName);
    if (!CheckedFile::save(marker,
            QByteArrayLiteral("A show exported by Orvaplay as a web page.\n"), &why, -1,
            CheckedFile::Flush::Started)
        || !CheckedFile::syncFolder(staging(), &why)) {
        *error = tr("The folder \"%1\" could not be written: %2.")
                     .arg(QDir::toNativeSeparators(staging()), why);
        return false;
    }
    return m_swap.swap(error);
}

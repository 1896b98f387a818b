/*
 * Guards the export's target folder and carries an export through its stages. The order is
 * prepare(), then writing into staging(), then commit(), or discard() to give up. The marker file
 * links the steps: it lets a later run tell an export, finished or broken off, from a folder of
 * the user's own. The moves on disk are left to m_swap.
 */
#include "WebFolder.h"

#include "CheckedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Earlier exports are known by this exact name; with another, they would count as folders holding
// other files and be refused.
const char WebFolder::MarkerName[] = ".orvanta-web-export";

// An absolute path keeps its meaning if the working directory changes later.
WebFolder::WebFolder(const QString &folder)
    : m_swap(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), QStringLiteral(".exporting"))
{ }

bool WebFolder::isReplaceable(const QString &folder, QString *error)
{
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    // exists() follows links, so a link to nothing looks missing; the second test sends it on to
    // be refused below.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isDir() || info.isSymLink()) {
        *error = tr("\"%1\" is not a folder; the show is exported into a folder of its own.")
                     .arg(shown);
        return false;
    }
    const QDir dir(folder);
    // Hidden and system entries count too, so a folder with just a dot file in it is not taken for
    // empty.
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
    // What a killed export left beside the folder is cleared, and only that.
    for (const QString &hidden : {m_swap.staging(), m_swap.aside()}) {
        // This must come before recover(): an unmarked folder with one of these names stops the
        // export untouched.
        if (FolderSwap::exists(hidden) && !isMarked(hidden)) {
            *error = tr("\"%1\" is not an export of Orvaplay, yet lies where the export keeps "
                        "its work: move or rename it, then export again.")
                         .arg(QDir::toNativeSeparators(hidden));
            return false;
        }
    }
    if (!m_swap.recover(error) || !isReplaceable(m_swap.folder(), error))
        return false;
    // A new folder may be named inside folders still to be made.
    QDir().mkpath(QFileInfo(m_swap.folder()).path());
    if (!m_swap.prepare(error))
        return false;
    // The path is captured by value, so the clean-up does not reach into this object.
    m_leftBehind = std::make_unique<StopRequest::LeftBehind>(
        [staging = staging()] { FolderSwap::remove(staging, nullptr); });
    // Marked before anything else is written, so that if the export is killed, the next prepare()
    // finds the staging folder marked and does not refuse it.
    if (!writeMarker(staging(), CheckedFile::Flush::Scratch, error)) {
        discard();
        return false;
    }
    return true;
}

// A link to a marked folder does not count, nor does a marker that is itself a folder.
bool WebFolder::isMarked(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink()
        && QFileInfo(folder + u'/' + QString::fromLatin1(MarkerName)).isFile();
}

bool WebFolder::writeMarker(const QString &folder, CheckedFile::Flush flush, QString *error)
{
    QString why;
    if (CheckedFile::save(folder + u'/' + QString::fromLatin1(MarkerName),
            QByteArrayLiteral("A show exported by Orvaplay as a web page.\n"), &why, -1, flush))
        return true;
    *error = tr("The folder \"%1\" could not be written: %2.")
                 .arg(QDir::toNativeSeparators(folder), why);
    return false;
}

// The swap comes last, after the marker and the flush have succeeded. If either fails, the staging
// folder is still there for discard() to drop.
bool WebFolder::commit(QString *error)
{
    if (!writeMarker(staging(), CheckedFile::Flush::Started, error))
        return false;
    QString why;
    if (!CheckedFile::syncFolder(staging(), &why)) {
        *error = tr("The folder \"%1\" could not be written: %2.")
                     .arg(QDir::toNativeSeparators(staging()), why);
        return false;
    }
    return m_swap.swap(error);
}

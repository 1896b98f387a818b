#include "RecentProjects.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace {

const auto Key = QStringLiteral("RecentProjects/paths");

QString &testFile()
{
    static QString file;
    return file;
}

// Named here, not taken from the application, so tests and tools that drive
// the tool's forms read the tool's own file.
std::unique_ptr<QSettings> settings()
{
    if (!testFile().isEmpty())
        return std::make_unique<QSettings>(testFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Orvanta"), QStringLiteral("Orvanta"));
}

// One spelling per file, so the same project is never listed twice.
QString normalised(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void store(const QStringList &paths)
{
    const auto s = settings();
    s->setValue(Key, paths);
    // Not keeping the list costs the user nothing else: no message for a full disk.
    s->sync();
}

} // namespace

namespace RecentProjects {

QStringList paths()
{
    QStringList list = settings()->value(Key).toStringList();
    list.removeAll(QString());
    return list.mid(0, Limit);
}

void add(const QString &path)
{
    const QString added = normalised(path);
    if (added.isEmpty())
        return;
    QStringList list = paths();
    list.removeAll(added);
    list.prepend(added);
    store(list.mid(0, Limit));
}

void remove(const QString &path)
{
    QStringList list = paths();
    if (list.removeAll(normalised(path)) > 0)
        store(list);
}

QStringList existing(QStringList *dropped)
{
    QStringList kept;
    for (const QString &path : paths()) {
        if (QFileInfo(path).isFile())
            kept.append(path);
        else if (dropped)
            dropped->append(path);
    }
    if (kept.size() != paths().size())
        store(kept);
    return kept;
}

QString lastFolder()
{
    for (const QString &path : paths()) {
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QString();
}

void setFileForTesting(const QString &path)
{
    testFile() = path;
}

} // namespace RecentProjects

#include "ProjectBuild.h"

#include "DataFolder.h"
#include "FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ProjectBuild", text);
}

fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString shown(const fs::path &path)
{
    return QDir::toNativeSeparators(fromPath(path));
}

QString reason(const std::error_code &ec)
{
    return QString::fromLocal8Bit(ec.message().c_str());
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Whether path lies inside root (both already made canonical).
bool isInside(const fs::path &path, const fs::path &root)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

// Links inside a companion folder are followed only while they stay in it.
bool followable(const fs::directory_entry &entry, const fs::path &root)
{
    if (!entry.is_symlink())
        return true;
    std::error_code ec;
    const fs::path target = fs::canonical(entry.path(), ec);
    return !ec && isInside(target, root);
}

void countTree(const fs::path &folder, const fs::path &root, int *files, qint64 *bytes)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!followable(*it, root))
            continue;
        if (it->is_directory(ec)) {
            countTree(it->path(), root, files, bytes);
        } else if (it->is_regular_file(ec)) {
            ++*files;
            *bytes += qint64(it->file_size(ec));
        }
    }
}

class Copier
{
public:
    ProjectBuild::Progress progress;
    const std::function<void(const ProjectBuild::Progress &)> *report = nullptr;
    QString *error = nullptr;

    bool copyFile(const fs::path &source, const fs::path &target)
    {
        std::error_code ec;
        // Only regular files: a FIFO or a device would block the copy or never end.
        if (!fs::is_regular_file(source, ec))
            return fail(error,
                tr("The file \"%1\" could not be copied into the project: %2.")
                    .arg(shown(source), ec ? reason(ec) : tr("it is not an ordinary file")));
        const auto size = fs::file_size(source, ec);
        if (!ec)
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return fail(error,
                tr("The file \"%1\" could not be copied into the project: %2.")
                    .arg(shown(source), reason(ec)));
        // Kept with its own date, as a copy made by hand would be.
        const auto modified = fs::last_write_time(source, ec);
        if (!ec)
            fs::last_write_time(target, modified, ec);
        ++progress.files;
        progress.bytes += qint64(size);
        if (report && *report)
            (*report)(progress);
        return true;
    }

    bool copyTree(const fs::path &source, const fs::path &target, const fs::path &root)
    {
        std::error_code ec;
        fs::create_directories(target, ec);
        if (ec)
            return fail(error,
                tr("The folder \"%1\" could not be made: %2.").arg(shown(target), reason(ec)));
        for (fs::directory_iterator it(source, ec), end; it != end; it.increment(ec)) {
            if (ec)
                break;
            if (!followable(*it, root))
                continue;
            const fs::path to = target / it->path().filename();
            if (it->is_directory(ec)) {
                if (!copyTree(it->path(), to, root))
                    return false;
            } else if (it->is_regular_file(ec)) {
                if (!copyFile(it->path(), to))
                    return false;
            }
        }
        if (ec)
            return fail(error,
                tr("The folder \"%1\" could not be read: %2.").arg(shown(source), reason(ec)));
        return true;
    }
};

bool removeAll(const fs::path &folder, QString *error)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec)
        return fail(error,
            tr("The folder \"%1\" could not be removed: %2.").arg(shown(folder), reason(ec)));
    return true;
}

} // namespace

QString ProjectBuild::companionFolder(const QString &pagePath)
{
    const QString extension = FileSystem::GetExtensionName(pagePath);
    QString candidate = pagePath.left(pagePath.size() - extension.size() - 1);
    if (FileSystem::FolderExists(candidate + QStringLiteral(".files")))
        candidate += QStringLiteral(".files");
    if (FileSystem::FolderExists(candidate + QStringLiteral("_files")))
        candidate += QStringLiteral("_files");
    return FileSystem::FolderExists(candidate) ? candidate : QString();
}

ProjectBuild::Plan ProjectBuild::plan(const QStringList &sources)
{
    Plan plan;
    QSet<QString> names;
    QStringList pages;
    for (const QString &path : sources) {
        const QString name = FileSystem::GetFileName(path);
        if (!names.contains(name)) {
            names.insert(name);
            plan.files.append(path);
            ++plan.fileCount;
            plan.bytes += QFileInfo(path).size();
        }
        const QString extension = FileSystem::GetExtensionName(path).toLower();
        if (extension == u"htm" || extension == u"html")
            pages.append(path);
    }
    for (const QString &page : std::as_const(pages)) {
        const QString folder = companionFolder(page);
        if (folder.isEmpty())
            continue;
        plan.folders.append(folder);
        std::error_code ec;
        const fs::path root = fs::canonical(toPath(folder), ec);
        if (!ec)
            countTree(root, root, &plan.fileCount, &plan.bytes);
    }
    return plan;
}

QString ProjectBuild::stagingFolder(const QString &targetFolder, const QString &dataFolderName)
{
    return targetFolder + u'.' + dataFolderName + QStringLiteral(".building");
}

QString ProjectBuild::setAsideFolder(const QString &targetFolder, const QString &dataFolderName)
{
    return targetFolder + u'.' + dataFolderName + QStringLiteral(".earlier");
}

bool ProjectBuild::resetStaging(
    const QString &targetFolder, const QString &dataFolderName, QString *error)
{
    const fs::path staging = toPath(stagingFolder(targetFolder, dataFolderName));
    const fs::path aside = toPath(setAsideFolder(targetFolder, dataFolderName));
    const fs::path data = toPath(targetFolder + dataFolderName);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) {
        // A build was killed while it swapped the folders.
        if (!fs::exists(fs::symlink_status(data, ec))) {
            fs::rename(aside, data, ec);
            if (ec)
                return fail(error,
                    tr("The earlier data folder \"%1\" could not be put back: %2.")
                        .arg(shown(aside), reason(ec)));
        } else if (!removeAll(aside, error)) {
            return false;
        }
    }
    if (!removeAll(staging, error))
        return false;
    fs::create_directory(staging, ec);
    if (ec)
        return fail(
            error, tr("The folder \"%1\" could not be made: %2.").arg(shown(staging), reason(ec)));
    return true;
}

bool ProjectBuild::run(const QString &projectPath, const QString &targetFolder,
    const QString &dataFolderName, ProjectDocument document, const QStringList &sources,
    QString *error)
{
    if (!FileSystem::FolderExists(targetFolder))
        return fail(error,
            tr("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(targetFolder)));
    if (!resetStaging(targetFolder, dataFolderName, error))
        return false;
    const fs::path staging = toPath(stagingFolder(targetFolder, dataFolderName));
    const auto giveUp = [&] {
        QString ignored;
        removeAll(staging, &ignored);
        return false;
    };

    const Plan planned = plan(sources);
    Copier copier;
    copier.progress.fileCount = planned.fileCount;
    copier.progress.totalBytes = planned.bytes;
    copier.report = &onProgress;
    copier.error = error;
    for (const QString &path : planned.files) {
        const fs::path source = toPath(path);
        if (!copier.copyFile(source, staging / source.filename()))
            return giveUp();
    }
    for (const QString &folder : planned.folders) {
        std::error_code ec;
        const fs::path root = fs::canonical(toPath(folder), ec);
        if (ec)
            return giveUp();
        if (!copier.copyTree(root, staging / toPath(folder).filename(), root))
            return giveUp();
    }

    const fs::path data = toPath(targetFolder + dataFolderName);
    const fs::path aside = toPath(setAsideFolder(targetFolder, dataFolderName));
    std::error_code ec;
    const bool hadData = fs::exists(fs::symlink_status(data, ec));
    if (hadData) {
        fs::rename(data, aside, ec);
        if (ec) {
            fail(error,
                tr("The earlier data folder \"%1\" could not be replaced: %2.")
                    .arg(shown(data), reason(ec)));
            return giveUp();
        }
    }
    const auto putBack = [&] {
        std::error_code ignored;
        if (hadData)
            fs::rename(aside, data, ignored);
    };
    fs::rename(staging, data, ec);
    if (ec) {
        fail(error,
            tr("The data folder \"%1\" could not be put in place: %2.")
                .arg(shown(data), reason(ec)));
        putBack();
        return giveUp();
    }
    if (!document.write(projectPath)) {
        fail(error, document.errorString());
        // The new folder goes back to being the staging folder, and is removed.
        fs::rename(data, staging, ec);
        putBack();
        return giveUp();
    }
    if (hadData) {
        QString ignored; // a folder left set aside is cleared by the next build
        removeAll(aside, &ignored);
    }
    return true;
}

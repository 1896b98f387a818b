#include "ProjectBuild.h"

#include "AllowedFolders.h"
#include "CheckedFile.h"
#include "DataFolder.h"
#include "Fail.h"
#include "FileSystem.h"
#include "PlainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <vector>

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

// The folders being walked, by where they really lie: a link back to one of
// them would make the walk go round for ever.
class Walk
{
public:
    bool enter(const fs::path &folder)
    {
        std::error_code ec;
        const fs::path real = fs::canonical(folder, ec);
        if (ec || m_open.count(real))
            return false;
        m_open.insert(real);
        m_entered.push_back(real);
        return true;
    }
    void leave()
    {
        m_open.erase(m_entered.back());
        m_entered.pop_back();
    }

private:
    std::set<fs::path> m_open;
    std::vector<fs::path> m_entered;
};

void countTree(const fs::path &folder, const fs::path &root, Walk &walk, int *files, qint64 *bytes)
{
    if (!walk.enter(folder))
        return;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!followable(*it, root))
            continue;
        if (it->is_directory(ec)) {
            countTree(it->path(), root, walk, files, bytes);
        } else if (it->is_regular_file(ec)) {
            ++*files;
            *bytes += qint64(it->file_size(ec));
        }
    }
    walk.leave();
}

class Copier
{
public:
    ProjectBuild::Progress progress;
    const std::function<void(const ProjectBuild::Progress &)> *report = nullptr;
    std::function<void()> done;
    QString *error = nullptr;

    bool copyFile(const fs::path &source, const fs::path &target)
    {
        const auto failed = [&](const QString &why) {
            return fail(error,
                tr("The file \"%1\" could not be copied into the project: %2.")
                    .arg(shown(source), why));
        };
        // Only plain files: a FIFO or a device would block the copy or never end.
        QFile in(fromPath(source));
        QString why;
        if (!PlainFile::open(in, QIODevice::ReadOnly | QIODevice::Unbuffered, &why))
            return failed(why);
        struct stat st
        {
        };
        ::fstat(in.handle(), &st);
        // Every write checked; the disk is flushed once, after the last copy.
        CheckedFile out(fromPath(target), CheckedFile::Flush::Started);
        out.setPermissions(int(st.st_mode & 0777));
        if (!out.open())
            return failed(out.errorString());
        qint64 size = 0;
        if (!out.copyFrom(in.handle(), &size))
            return failed(out.errorString());
        if (!out.commit())
            return failed(out.errorString());
        // Kept with its own date, as a copy made by hand would be.
        std::error_code ec;
        const auto modified = fs::last_write_time(source, ec);
        if (!ec)
            fs::last_write_time(target, modified, ec);
        done();
        ++progress.files;
        progress.bytes += size;
        if (report && *report)
            (*report)(progress);
        return true;
    }

    bool copyTree(const fs::path &source, const fs::path &target, const fs::path &root)
    {
        if (!m_walk.enter(source))
            return true; // a link back to a folder being copied: it is copied once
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
        m_walk.leave();
        return true;
    }

private:
    Walk m_walk;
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
    // Only a folder that lies inside the page's own folder: a link that leads
    // elsewhere would bring files into the project that it never named.
    const QString pageFolder = AllowedFolders::resolved(QFileInfo(pagePath).absolutePath());
    const AllowedFolders inside({pageFolder});
    const auto isCompanion = [&](const QString &folder) {
        return FileSystem::FolderExists(folder) && inside.allows(folder)
            && AllowedFolders::resolved(folder) != pageFolder;
    };
    const QString extension = FileSystem::GetExtensionName(pagePath);
    QString candidate = pagePath.left(pagePath.size() - extension.size() - 1);
    if (isCompanion(candidate + QStringLiteral(".files")))
        candidate += QStringLiteral(".files");
    if (isCompanion(candidate + QStringLiteral("_files")))
        candidate += QStringLiteral("_files");
    return isCompanion(candidate) ? candidate : QString();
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
        Walk walk;
        if (!ec)
            countTree(root, root, walk, &plan.fileCount, &plan.bytes);
    }
    return plan;
}

ProjectBuild::Place ProjectBuild::placeOf(const QString &projectPath)
{
    // The readers' own rule, so the folder built is the folder they look in.
    const QString target
        = projectPath.left(projectPath.size() - FileSystem::GetFileName(projectPath).size());
    return {target, DataFolder::forProject(projectPath).mid(target.size()).chopped(1)};
}

QString ProjectBuild::stagingFolder(const QString &targetFolder, const QString &dataFolderName)
{
    return targetFolder + u'.' + dataFolderName + QStringLiteral(".building");
}

QString ProjectBuild::setAsideFolder(const QString &targetFolder, const QString &dataFolderName)
{
    return targetFolder + u'.' + dataFolderName + QStringLiteral(".earlier");
}

QString ProjectBuild::newProjectFile(const QString &projectPath)
{
    const QString name = FileSystem::GetFileName(projectPath);
    return projectPath.left(projectPath.size() - name.size()) + u'.' + name
        + QStringLiteral(".saving");
}

void ProjectBuild::done()
{
    ++m_operations;
    if (onOperation)
        onOperation(m_operations);
}

bool ProjectBuild::remove(const QString &path, QString *error)
{
    const fs::path p = toPath(path);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec)))
        return true;
    if (!removeAll(p, error))
        return false;
    done();
    return true;
}

bool ProjectBuild::move(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    fs::rename(toPath(from), toPath(to), ec);
    if (ec)
        return fail(error,
            tr("\"%1\" could not be renamed to \"%2\": %3.")
                .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), reason(ec)));
    done();
    return true;
}

bool ProjectBuild::recover(const QString &projectPath, const QString &targetFolder,
    const QString &dataFolderName, QString *error)
{
    const QString staging = stagingFolder(targetFolder, dataFolderName);
    const QString aside = setAsideFolder(targetFolder, dataFolderName);
    const QString data = targetFolder + dataFolderName;
    const QString saving = newProjectFile(projectPath);
    const auto exists = [](const QString &path) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(toPath(path), ec));
    };
    if (exists(saving)) {
        // Every file had been copied: the build is finished as it was meant to.
        if (exists(staging)) {
            if (exists(data) && !exists(aside) && !move(data, aside, error))
                return false;
            if (!exists(data) && !move(staging, data, error))
                return false;
        }
        if (!move(saving, projectPath, error))
            return false;
    } else if (exists(aside) && !exists(data) && !move(aside, data, error)) {
        return false;
    }
    // A new project file a kill cut short was never complete: it never counts.
    CheckedFile::removeLeftovers(saving);
    return remove(aside, error) && remove(staging, error);
}

bool ProjectBuild::resetStaging(const QString &projectPath, const QString &targetFolder,
    const QString &dataFolderName, QString *error)
{
    if (!recover(projectPath, targetFolder, dataFolderName, error))
        return false;
    const fs::path staging = toPath(stagingFolder(targetFolder, dataFolderName));
    std::error_code ec;
    fs::create_directory(staging, ec);
    if (ec)
        return fail(
            error, tr("The folder \"%1\" could not be made: %2.").arg(shown(staging), reason(ec)));
    done();
    return true;
}

bool ProjectBuild::run(const QString &projectPath, const QString &targetFolder,
    const QString &dataFolderName, ProjectDocument document, const QStringList &sources,
    QString *error)
{
    if (!FileSystem::FolderExists(targetFolder))
        return fail(error,
            tr("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(targetFolder)));
    m_operations = 0;
    if (!resetStaging(projectPath, targetFolder, dataFolderName, error))
        return false;
    const QString staging = stagingFolder(targetFolder, dataFolderName);
    const QString aside = setAsideFolder(targetFolder, dataFolderName);
    const QString data = targetFolder + dataFolderName;
    const QString saving = newProjectFile(projectPath);
    bool dataSetAside = false;
    bool dataReplaced = false;
    // Undoes what was done so far: the earlier project comes back as it was.
    const auto giveUp = [&] {
        QString ignored;
        if (dataReplaced)
            move(data, staging, &ignored);
        if (dataSetAside)
            move(aside, data, &ignored);
        remove(saving, &ignored);
        remove(staging, &ignored);
        return false;
    };

    const Plan planned = plan(sources);
    Copier copier;
    copier.progress.fileCount = planned.fileCount;
    copier.progress.totalBytes = planned.bytes;
    copier.report = &onProgress;
    copier.done = [this] { done(); };
    copier.error = error;
    const fs::path stagingPath = toPath(staging);
    for (const QString &path : planned.files) {
        const fs::path source = toPath(path);
        if (!copier.copyFile(source, stagingPath / source.filename()))
            return giveUp();
    }
    for (const QString &folder : planned.folders) {
        std::error_code ec;
        const fs::path root = fs::canonical(toPath(folder), ec);
        if (ec) {
            fail(error,
                tr("The folder \"%1\" could not be read: %2.")
                    .arg(QDir::toNativeSeparators(folder), reason(ec)));
            return giveUp();
        }
        if (!copier.copyTree(root, stagingPath / toPath(folder).filename(), root))
            return giveUp();
    }

    // The copies count only once the disk holds every byte of them.
    QString why;
    if (!CheckedFile::syncFolder(staging, &why)) {
        fail(error,
            tr("The folder \"%1\" could not be written: %2.")
                .arg(QDir::toNativeSeparators(staging), why));
        return giveUp();
    }

    // The new project file is made in full first; renaming it over the earlier
    // one is the step that makes the new project the project. A build killed
    // after this point is finished by the next build or the next Edit.
    const auto bytes = document.encode();
    if (!bytes) {
        fail(error, document.errorString());
        return giveUp();
    }
    if (!CheckedFile::save(saving, *bytes, &why)) {
        fail(error,
            tr("The project file \"%1\" could not be written: %2.")
                .arg(QDir::toNativeSeparators(projectPath), why));
        return giveUp();
    }
    done();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(toPath(data), ec))) {
        if (!move(data, aside, error))
            return giveUp();
        dataSetAside = true;
    }
    if (!move(staging, data, error))
        return giveUp();
    dataReplaced = true;
    if (!move(saving, projectPath, error))
        return giveUp();
    QString ignored; // a folder left set aside is cleared by the next build
    remove(aside, &ignored);
    return true;
}

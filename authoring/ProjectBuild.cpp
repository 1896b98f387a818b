/*
 * Builds a project's data folder and project file beside the earlier ones and swaps them in at the
 * end. run() first lets recover() settle what an interrupted build left, then copies all that
 * plan() lists into a staging folder, writes the new project file under a temporary name, and
 * renames folder and file into place. The temporary names are derived from the project alone, so a
 * later build finds them again. The presence of the temporary project file tells recover() whether
 * to finish a build or to go back. The order of the steps in run() and the tests in recover()
 * therefore belong together.
 */
#include "ProjectBuild.h"

#include "BuildPlaces.h"
#include "CheckedFile.h"
#include "CompanionFolder.h"
#include "DataFolder.h"
#include "Fail.h"
#include "FileSystem.h"
#include "FolderSwap.h"
#include "FsPath.h"
#include "PageReferences.h"
#include "TreeCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

using namespace FsPath;

QString ProjectBuild::companionFolder(const QString &pagePath)
{
    return CompanionFolder::of(pagePath);
}

// Places are given out in a fixed order: the named files, the renamed narration files, the
// companion folders, and last the files the copied pages refer to. An earlier claim on a place
// wins over a later one. Nothing is copied here; the counts and bytes serve as the totals for
// progress.
ProjectBuild::Plan ProjectBuild::plan(
    const QStringList &sources, const QList<NarrationSource::Copy> &renamed)
{
    Plan plan;
    BuildPlaces places;
    QSet<QString> names;
    QStringList pages; // every web page named: each brings its companion folder
    QStringList copiedPages; // those whose copy the project keeps
    for (const QString &path : sources) {
        const QString name = FileSystem::GetFileName(path);
        const bool web = PageReferences::isWebPage(path);
        // Noted before the check for a repeated name, so a page that is itself left out still
        // brings its companion folder.
        if (web)
            pages.append(path);
        // The first file of a name is kept and later ones are passed over, names compared with
        // their case.
        if (names.contains(name))
            continue;
        names.insert(name);
        places.claimFile(name, path);
        plan.files.append(path);
        ++plan.fileCount;
        plan.bytes += QFileInfo(path).size();
        if (web)
            copiedPages.append(path);
    }
    for (const NarrationSource::Copy &copy : renamed) {
        // A copy without a name, or with one that a page or an earlier copy took, is passed over.
        if (copy.name.isEmpty() || names.contains(copy.name))
            continue;
        names.insert(copy.name);
        places.claimFile(copy.name, copy.source);
        plan.renamed.append(copy);
        ++plan.fileCount;
        plan.bytes += QFileInfo(copy.source).size();
    }
    for (const QString &page : std::as_const(pages)) {
        const QString folder = companionFolder(page);
        if (folder.isEmpty())
            continue;
        plan.folders.append(folder);
        places.claimFolder(FileSystem::GetFileName(folder), folder);
        TreeCopy::count(folder, &plan.fileCount, &plan.bytes);
    }
    for (const QString &page : std::as_const(copiedPages)) {
        const QString name = FileSystem::GetFileName(page);
        for (const PageReferences::Reference &r : PageReferences::of(toPath(page))) {
            // A reference that does not lie inside is not copied; it is reported in plan.left with
            // the page that makes it.
            if (r.place != PageReferences::Place::Inside) {
                plan.left.append({page, PageReferences::problem(name, r)});
                continue;
            }
            switch (places.claim(r.relative, r.path)) {
            case BuildPlaces::Claim::Made: {
                plan.used.append({r.path, r.relative});
                ++plan.fileCount;
                std::error_code ec;
                plan.bytes += qint64(fs::file_size(r.path, ec));
                break;
            }
            // Nothing is added, so the file is neither counted nor copied a second time.
            case BuildPlaces::Claim::Same:
                break;
            case BuildPlaces::Claim::Taken:
                plan.left.append({page,
                    tr("%1 uses %2, but another file already has that place in the data folder; "
                       "it is not copied")
                        .arg(name, r.shown)});
                break;
            }
        }
    }
    return plan;
}

// For "/w/Maps.x" the target is "/w/", three characters long. mid(3) takes that off the data
// folder's path, and chopped(1) removes the separator at its end. The target keeps its own
// separator, which is why other methods join it to the folder name directly.
ProjectBuild::Place ProjectBuild::placeOf(const QString &projectPath)
{
    // The readers' own rule, so the folder built is the folder they look in.
    const QString target
        = projectPath.left(projectPath.size() - FileSystem::GetFileName(projectPath).size());
    return {target, DataFolder::forProject(projectPath).mid(target.size()).chopped(1)};
}

// Uses the same folder and suffix as setAsideFolder(); the two must stay alike for both names to
// belong to one swap.
QString ProjectBuild::stagingFolder(const QString &targetFolder, const QString &dataFolderName)
{
    return FolderSwap(targetFolder + dataFolderName, QStringLiteral(".building")).staging();
}

QString ProjectBuild::setAsideFolder(const QString &targetFolder, const QString &dataFolderName)
{
    return FolderSwap(targetFolder + dataFolderName, QStringLiteral(".building")).aside();
}

// "/w/Maps.x" gives "/w/.Maps.x.saving". It lies in the same folder as the project file, so
// putting it in place is a plain rename.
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

// A path that does not exist counts as removed, but not as an operation.
bool ProjectBuild::remove(const QString &path, QString *error)
{
    if (!FolderSwap::exists(path))
        return true;
    if (!FolderSwap::remove(path, error))
        return false;
    done();
    return true;
}

bool ProjectBuild::move(const QString &from, const QString &to, QString *error)
{
    if (!FolderSwap::rename(from, to, error))
        return false;
    done();
    return true;
}

// Reads from the names on disk how far a build got. With the temporary project file there, the
// remaining renames of run() are carried out. Without it the new copies do not count: an earlier
// data folder that was set aside, and whose place is empty, is moved back. What is left under the
// temporary names is then removed.
bool ProjectBuild::recover(const QString &projectPath, const QString &targetFolder,
    const QString &dataFolderName, QString *error)
{
    const QString staging = stagingFolder(targetFolder, dataFolderName);
    const QString aside = setAsideFolder(targetFolder, dataFolderName);
    const QString data = targetFolder + dataFolderName;
    const QString saving = newProjectFile(projectPath);
    const auto exists = &FolderSwap::exists;
    if (exists(saving)) {
        // Every file had been copied: the build is finished as it was meant to.
        if (exists(staging)) {
            // The build stopped before the earlier data folder was set aside, so that is done now.
            if (exists(data) && !exists(aside) && !move(data, aside, error))
                return false;
            // Needs the data folder's name to be free, either from the move above or because the
            // build had already got that far.
            if (!exists(data) && !move(staging, data, error))
                return false;
        }
        // Comes last, as in run(): while this file exists, another interruption here is again
        // finished rather than undone.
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
    // recover() has removed any earlier staging folder, so the new one starts empty. Only this one
    // level is made; the target folder must exist, which run() checks.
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
    // Set back before recovery, so that its moves and removals are counted as well.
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
        // The new folder must leave the data folder's name before the earlier one can return to
        // it. Errors here go to a separate string, so the caller still sees the one that stopped
        // the build.
        if (dataReplaced)
            move(data, staging, &ignored);
        if (dataSetAside)
            move(aside, data, &ignored);
        remove(saving, &ignored);
        remove(staging, &ignored);
        return false;
    };

    const Plan planned = plan(sources, renamed);
    Progress progress;
    progress.fileCount = planned.fileCount;
    progress.totalBytes = planned.bytes;
    TreeCopy copier;
    copier.copyFailure = tr("The file \"%1\" could not be copied into the project: %2.");
    // Called by the copier for each file; it holds progress by reference, so the copier must not
    // outlive this call.
    copier.onFileCopied = [this, &progress](qint64 bytes) {
        done();
        ++progress.files;
        progress.bytes += bytes;
        if (onProgress)
            onProgress(progress);
    };
    for (const QString &path : planned.files) {
        if (!copier.copyFile(path, staging + u'/' + FileSystem::GetFileName(path), error))
            return giveUp();
    }
    for (const NarrationSource::Copy &copy : planned.renamed) {
        if (!copier.copyFile(copy.source, staging + u'/' + copy.name, error))
            return giveUp();
    }
    for (const QString &folder : planned.folders) {
        if (!copier.copyTree(folder, staging + u'/' + FileSystem::GetFileName(folder), error))
            return giveUp();
    }
    // These keep the relative place the page refers to, where the files above are put under a bare
    // name.
    for (const Plan::Used &file : planned.used) {
        if (!copier.copyFile(file.source, toPath(staging) / file.place, error))
            return giveUp();
    }

    // The copies count only once the disk holds every byte of them.
    QString why;
    // Must come before the project file is saved, because recover() takes that file as proof that
    // the copies are complete.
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
    // Up to here the earlier project has not been touched, so giving up only removes the new
    // files.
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
    // Looks at the entry itself and not at what a link points to, so even a broken link is moved
    // out of the way. A first build finds nothing here and sets nothing aside.
    if (fs::exists(fs::symlink_status(toPath(data), ec))) {
        if (!move(data, aside, error))
            return giveUp();
        // Set only after the move succeeded, so giveUp() undoes just the steps that took place.
        dataSetAside = true;
    }
    if (!move(staging, data, error))
        return giveUp();
    dataReplaced = true;
    // If this fails, giveUp() moves the new folder back to staging, returns the earlier one to its
    // name and removes the new files.
    if (!move(saving, projectPath, error))
        return giveUp();
    QString ignored; // a folder left set aside is cleared by the next build
    // A failure here does not fail the build, as the new project is already in place.
    remove(aside, &ignored);
    return true;
}

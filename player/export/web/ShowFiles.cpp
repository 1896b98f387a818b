/*
 * Works out which files of a data folder a show needs, then copies them. The constructor does all
 * the collecting, from the script's pages and media first and from the references inside web pages
 * last; copy() only goes through the finished lists. Single files are held relative to the data
 * folder, companion folders by full path.
 */
#include "ShowFiles.h"

#include "CompanionFolder.h"
#include "FsPath.h"
#include "MediaConversion.h"
#include "PageReferences.h"
#include "PageSpeech.h"
#include "ShowScript.h"
#include "TreeCopy.h"

#include <QFileInfo>
#include <QSet>

namespace fs = std::filesystem;

using namespace FsPath;

ShowFiles::ShowFiles(const ShowScript &script)
    : m_data(toPath(script.dataFolder()).lexically_normal())
{
    // Only what lies in the data folder: the player's own welcome page is not the show's.
    const auto inData = [this](const QString &path) -> fs::path {
        if (path.isEmpty())
            return {};
        // Compares the paths as text, without touching the disk. With data in /shows/a,
        // /shows/a/img/x.png gives img/x.png, while /shows/b/x.png gives ../b/x.png and so an
        // empty path, which callers skip.
        const fs::path relative = toPath(path).lexically_normal().lexically_relative(m_data);
        return relative.empty() || *relative.begin() == ".." ? fs::path() : relative;
    };
    QList<QString> pages;
    for (const ShowPage &page : script.pages()) {
        const fs::path place = inData(page.path);
        if (place.empty())
            continue;
        add(place);
        // A narration browsers play is the page's voice as it is.
        const fs::path narration = inData(PageSpeech::narrationOf(page, script));
        if (!narration.empty()
            && MediaConversion::playsAsItIs(fromPath(narration), MediaConversion::Kind::Sound))
            add(narration);
        // The page is only noted here: its references are read after the loop, when the companion
        // folders of all pages are known.
        if (PageReferences::isWebPage(page.path)) {
            pages.append(page.path);
            const QString folder = CompanionFolder::of(page.path);
            if (!folder.isEmpty() && !m_folders.contains(folder))
                m_folders.append(folder);
        }
    }
    for (const QString &path :
        {script.backgroundPicturePath(), script.music(), script.startVideo()}) {
        const fs::path place = inData(path);
        if (!place.empty())
            add(place);
    }
    // What a page uses from the folder; its companion folder comes whole.
    QSet<QString> companions;
    // Names only, to be compared with the first part of a reference: with a companion folder
    // one_files, one_files/a.png is passed over, as the folder is copied whole, and img/a.png is
    // added.
    for (const QString &folder : std::as_const(m_folders))
        companions.insert(QFileInfo(folder).fileName());
    for (const QString &page : std::as_const(pages)) {
        for (const PageReferences::Reference &r : PageReferences::of(toPath(page))) {
            if (r.place == PageReferences::Place::Inside
                && !companions.contains(fromPath(*r.relative.begin())))
                add(r.relative);
        }
    }
}

// Pages often share pictures; the check keeps each place once, in the order first met.
void ShowFiles::add(const fs::path &place)
{
    if (!m_files.contains(place))
        m_files.append(place);
}

// Stops at the first file or folder that fails, leaving the later ones uncopied.
bool ShowFiles::copy(const QString &target, QString *error) const
{
    TreeCopy copier;
    const fs::path to = toPath(target);
    for (const fs::path &place : m_files) {
        if (!copier.copyFile(m_data / place, to / place, error))
            return false;
    }
    for (const QString &folder : m_folders) {
        if (!copier.copyTree(folder, target + u'/' + QFileInfo(folder).fileName(), error))
            return false;
    }
    return true;
}

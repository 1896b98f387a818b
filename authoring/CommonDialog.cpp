/*
 * Turns the dialog's remembered fields into a request for the current Prompts and writes the
 * answer back only when the user accepts. Each file dialog clears Folder after the request has
 * read it, even on a cancel, so it serves one dialog only.
 */
#include "CommonDialog.h"

#include "FileFilter.h"
#include "FileSystem.h"
#include "Prompts.h"

#include <QFileInfo>

namespace {
FileDialogRequest request(const CommonDialog &dialog)
{
    FileDialogRequest r;
    r.filter = dialog.Filter;
    r.flags = dialog.Flags;
    // The last file is offered again only when it is of this dialog's kind: a page
    // chosen last is no start video. The dialog still opens in that file's folder.
    if (FileFilter::firstShows(dialog.Filter, dialog.FileName)) {
        r.fileName = dialog.FileName;
    } else if (!dialog.FileName.isEmpty()) {
        const QFileInfo last(dialog.FileName);
        // A relative name gives no folder, as absolutePath() would resolve it against the working
        // directory.
        if (last.isAbsolute())
            r.folder = last.absolutePath();
    }
    // Folder counts only when the last file offered neither a name nor a folder.
    if (r.folder.isEmpty())
        r.folder = dialog.Folder;
    return r;
}
} // namespace

bool CommonDialog::ShowOpen()
{
    const auto chosen = Prompts::current().openFile(request(*this));
    Folder.clear();
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

bool CommonDialog::ShowOpenSeveral(QStringList *files)
{
    const auto chosen = Prompts::current().openFiles(request(*this));
    Folder.clear();
    if (!chosen || chosen->isEmpty())
        return false;
    FileName = chosen->constFirst();
    *files = *chosen;
    return true;
}

bool CommonDialog::ShowSave()
{
    FileDialogRequest r = request(*this);
    r.defaultSuffix = DefaultExt;
    const auto chosen = Prompts::current().saveFile(r);
    Folder.clear();
    if (!chosen)
        return false;
    FileName = *chosen;
    // With DefaultExt "Ovd", both "talk" and "talk." become "talk.Ovd"; an empty name stays empty.
    if (!DefaultExt.isEmpty() && !FileName.isEmpty()
        && FileSystem::GetExtensionName(FileName).isEmpty())
        FileName += (FileName.endsWith(u'.') ? QString() : QStringLiteral(".")) + DefaultExt;
    return true;
}

bool CommonDialog::ShowColor()
{
    // The current colour goes in as the starting choice and stays on a cancel.
    const auto chosen = Prompts::current().chooseColour(Color);
    if (!chosen)
        return false;
    Color = *chosen;
    return true;
}

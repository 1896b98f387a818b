/*
 * Passes the dialog's fields to the current Prompts object and writes the answer back only when
 * the user chose something, so a cancelled dialog changes nothing.
 */
#include "CommonDialog.h"

#include "FileSystem.h"
#include "Prompts.h"

namespace {
FileDialogRequest request(const CommonDialog &dialog)
{
    FileDialogRequest r;
    r.filter = dialog.Filter;
    r.fileName = dialog.FileName;
    r.flags = dialog.Flags;
    return r;
}
} // namespace

bool CommonDialog::ShowOpen()
{
    const auto chosen = Prompts::current().openFile(request(*this));
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

bool CommonDialog::ShowOpenSeveral(QStringList *files)
{
    const auto chosen = Prompts::current().openFiles(request(*this));
    // An empty list counts as cancelled, which also keeps constFirst from being called on nothing.
    if (!chosen || chosen->isEmpty())
        return false;
    FileName = chosen->constFirst();
    *files = *chosen;
    return true;
}

bool CommonDialog::ShowSave()
{
    FileDialogRequest r = request(*this);
    // Only a save sends the suffix; request() leaves it out for the open dialogs.
    r.defaultSuffix = DefaultExt;
    const auto chosen = Prompts::current().saveFile(r);
    if (!chosen)
        return false;
    FileName = *chosen;
    // Adds the extension if the chosen name still has none: with "Ovd", "film" becomes "film.Ovd",
    // and a dot already at the end is not doubled.
    if (!DefaultExt.isEmpty() && !FileName.isEmpty()
        && FileSystem::GetExtensionName(FileName).isEmpty())
        FileName += (FileName.endsWith(u'.') ? QString() : QStringLiteral(".")) + DefaultExt;
    return true;
}

bool CommonDialog::ShowColor()
{
    // The last colour is handed in with the question and replaced by the answer.
    const auto chosen = Prompts::current().chooseColour(Color);
    if (!chosen)
        return false;
    Color = *chosen;
    return true;
}

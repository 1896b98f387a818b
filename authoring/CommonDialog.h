#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The tool's one common dialog. Its file name, filter and flags stay from one
// use to the next: a Browse that does not clear the name offers the last file
// chosen anywhere, and the colour flags stay after a colour was chosen.
class CommonDialog
{
public:
    // Offered again by the next dialog when that dialog's first filter shows it.
    QString FileName;
    QString Filter;
    // Where the next dialog opens when it offers no file of its own; used once.
    // "" leaves it to the dialog (the folder last visited).
    QString Folder;
    // The extension a save adds to a name typed without one ("Ovd"); "" adds none.
    QString DefaultExt;
    int Flags = 0;
    QColor Color;
    // Cancelling is an error the callers end their action on.
    bool CancelError = false;

    // False when the user cancels; FileName is then unchanged.
    bool ShowOpen();
    // Several files at once; FileName becomes the first.
    bool ShowOpenSeveral(QStringList *files);
    // A name without an extension gets DefaultExt.
    bool ShowSave();
    bool ShowColor();
};

#pragma once

#include "DeckImport.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Step 3's import of a PDF deck: asks for the password of an encrypted one,
// shows a progress dialog with Cancel while the slides are made, and tells of
// a failure and of slides that have nothing to read. The slide pages wait in
// the user's cache folder until a build copies them into a data folder.
namespace DeckImportProgress {

// The slides made, in order; none when the import failed or was cancelled.
QList<DeckImport::Slide> run(
    const QString &deckPath, const QStringList &takenFileNames, QWidget *parent);

// Where the slides of a deck are made: a new folder of the cache's.
QString newSlideFolder(const QString &deckPath);

} // namespace DeckImportProgress

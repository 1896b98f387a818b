/*
 * Runs a deck import behind a modal progress dialog and returns its slides. One importer lives
 * through all attempts, so a typed password carries over to the next try, while each attempt gets
 * a folder name of its own. Cancelling, dismissing the password prompt or failing all give an
 * empty list, but only a failure shows a message.
 */
#include "DeckImportProgress.h"

#include "Prompts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

// The context of this file's messages for translators.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(DeckImportProgress)
};

// Slides of imports this old were built into a project long ago, or never will be.
constexpr int KeptDays = 30;

QString slidesRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/Slides");
}

void clearOldSlides()
{
    const QDateTime before = QDateTime::currentDateTime().addDays(-KeptDays);
    const QFileInfoList folders
        = QDir(slidesRoot()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        // Judged by the folder's own modification time: one last changed 31 days ago is removed
        // with its contents, one of 29 days stays.
        if (folder.lastModified() < before)
            QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

namespace DeckImportProgress {

// Only picks an unused name and does not create the folder. The name joins the deck's prefix with
// the time in milliseconds and a random number below 1048576, both in base 36, and is drawn again
// if it exists.
QString newSlideFolder(const QString &deckPath)
{
    const QString base = DeckImport::namePrefix(deckPath, 1, {});
    QString folder;
    do {
        folder = slidesRoot() + u'/' + base + u'-'
            + QString::number(QDateTime::currentMSecsSinceEpoch(), 36)
            + QString::number(QRandomGenerator::global()->bounded(1 << 20), 36);
    } while (QFileInfo::exists(folder));
    return folder;
}

QList<DeckImport::Slide> run(
    const QString &deckPath, const QStringList &takenFileNames, QWidget *parent)
{
    // Done before this import has a folder, so only earlier imports can be cleared.
    clearOldSlides();
    const QString name = QFileInfo(deckPath).fileName();
    // A range of 0 to 0 shows a busy bar until the first progress call brings the total.
    QProgressDialog progress(Messages::tr("Making the slides of \"%1\"...").arg(name),
        Messages::tr("Cancel"), 0, 0, parent);
    progress.setWindowTitle(Messages::tr("Importing slides"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // Otherwise reaching the maximum at the last slide would reset and hide the dialog while the
    // import may still be working.
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    DeckImport importer;
    importer.takenFileNames = takenFileNames;
    progress.setMinimumWidth(420);
    importer.onProgress = [&progress, &name](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        progress.setLabelText(Messages::tr("Making the slides of \"%1\": slide %2 of %3")
                                  .arg(name)
                                  .arg(done)
                                  .arg(total));
        // Lets the dialog repaint and a click on Cancel arrive before wasCanceled() is read; the
        // result is false once the user has cancelled.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    Prompts &prompts = Prompts::current();
    QString error;
    // Repeats only for passwords: a wrong one asks again, with no limit on tries, until the deck
    // opens or the user dismisses the prompt.
    for (;;) {
        const DeckImport::Status status = importer.run(deckPath, newSlideFolder(deckPath), &error);
        if (status == DeckImport::Status::NeedsPassword
            || status == DeckImport::Status::WrongPassword) {
            const QString ask = status == DeckImport::Status::NeedsPassword
                ? Messages::tr(
                    "\"%1\" is protected by a password.\nType its password to make its slides:")
                : Messages::tr("The password is not right.\nType the password of \"%1\":");
            const std::optional<QString> typed
                = prompts.password(ask.arg(name), Messages::tr("Password of the deck"));
            if (!typed)
                return {};
            importer.password = *typed;
            continue;
        }
        if (status == DeckImport::Status::Cancelled)
            return {};
        if (status == DeckImport::Status::Failed) {
            // Closed first so the window-modal progress dialog does not stay up beside the
            // message.
            progress.close();
            prompts.message(error, Prompts::Buttons::Ok, Prompts::Icon::Critical);
            return {};
        }
        break;
    }
    progress.close();
    // Reached only after success; an empty notice means there is nothing to tell.
    const QString notice = DeckImport::silentNotice(importer.silentSlides());
    if (!notice.isEmpty())
        prompts.message(notice, Prompts::Buttons::Ok, Prompts::Icon::Information);
    return importer.slides();
}

} // namespace DeckImportProgress

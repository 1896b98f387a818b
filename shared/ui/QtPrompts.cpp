/*
 * Asks the user questions through modal Qt dialogs and turns what they do into plain values.
 * Dialogs take the active window as parent, and a cancelled one comes back as Answer::Cancel or an
 * empty optional. The three file questions share runFileDialog(), which sets up one QFileDialog by
 * mode and returns a list that is not empty when it is there at all. The program title given at
 * construction stands in wherever message() or password() gets no title.
 */
#include "QtPrompts.h"

#include "AppFolder.h"
#include "FileFilter.h"
#include "TextRules.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

QtPrompts::QtPrompts(const QString &programTitle)
    : m_programTitle(programTitle)
{ }

Prompts::Answer QtPrompts::message(
    const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    // Kept in a variable, since the width worked out further down must measure the title really
    // shown, be it the caller's or the program's.
    const QString shownTitle = title.isEmpty() ? m_programTitle : title;
    box.setWindowTitle(shownTitle);
    // Messages join their lines with carriage returns alone.
    QString shown = text;
    // Pairs go first: "a\r\nb" becomes "a\nb", while replacing single carriage returns first would
    // leave "a\n\nb", with a blank line between.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Never read as markup: names of files come into messages as they are.
    box.setTextFormat(Qt::PlainText);
    // A long path wraps rather than making a box as wide as the screen allows.
    box.setText(TextRules::breakLongRuns(shown, 48));
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    // Wide enough for its title, which the window manager would otherwise cut short.
    // Last, as setting the icon or the buttons lays the box out afresh.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // Measured in bold with a quarter added and 160 pixels on top: a title 200 pixels wide asks
    // for 200 * 5 / 4 + 160 = 410.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(shownTitle) * 5 / 4 + 160;
    // The spacer has no height and spans the columns of a new bottom row, so it only sets a least
    // width. With another kind of layout the cast gives null and the box keeps its own width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    // Whatever is not one of the four buttons above counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

std::optional<QStringList> QtPrompts::runFileDialog(const FileDialogRequest &request, Mode mode)
{
    const bool save = mode == Mode::Save;
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save             ? QFileDialog::AnyFile
            : mode == Mode::OpenSeveral ? QFileDialog::ExistingFiles
                                        : QFileDialog::ExistingFile);
    dialog.setNameFilters(FileFilter::toQtFilters(request.filter));
    // The case-blind patterns are for matching, not for reading.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Qt asks before overwriting unless told otherwise, so a save without this bit has to switch
    // the question off: flags of 2 or 6 ask, 4 does not.
    constexpr int OverwritePrompt = 2;
    if (save && !(request.flags & OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Added before the dialog asks about overwriting, so it asks about the real name.
    if (save)
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // The usual places, and the demo presentation that comes with the programs.
    QList<QUrl> places;
    for (const auto location : {QStandardPaths::HomeLocation, QStandardPaths::DocumentsLocation,
             QStandardPaths::DesktopLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // An empty or missing location is not a folder, so it gets no entry in the side bar.
        if (QFileInfo(folder).isDir())
            places << QUrl::fromLocalFile(folder);
    }
    // Joined without a separator, so this relies on AppFolder::path() ending in one.
    const QString demo = AppFolder::path() + QStringLiteral("demo");
    if (QFileInfo(demo).isDir())
        places << QUrl::fromLocalFile(demo);
    dialog.setSidebarUrls(places);
    // The second test keeps the promise that a returned list has a first entry, which openFile()
    // and saveFile() take without looking.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> QtPrompts::openFile(const FileDialogRequest &request)
{
    const auto chosen = runFileDialog(request, Mode::Open);
    if (!chosen)
        return std::nullopt;
    return chosen->constFirst();
}

std::optional<QStringList> QtPrompts::openFiles(const FileDialogRequest &request)
{
    return runFileDialog(request, Mode::OpenSeveral);
}

std::optional<QString> QtPrompts::saveFile(const FileDialogRequest &request)
{
    const auto chosen = runFileDialog(request, Mode::Save);
    if (!chosen)
        return std::nullopt;
    return chosen->constFirst();
}

std::optional<QColor> QtPrompts::chooseColour(const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
    // The colour dialog reports cancelling as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<int> QtPrompts::choose(
    const QString &title, const QList<Choice> &choices, const QPoint &at)
{
    QMenu menu(QApplication::activeWindow());
    menu.setTitle(title);
    menu.setAccessibleName(title);
    menu.setToolTipsVisible(true);
    QAction *first = nullptr;
    for (int i = 0; i < choices.size(); ++i) {
        const Choice &choice = choices.at(i);
        // An entry without text stands for a separator but still uses up its index: of "A", "" and
        // "B", choosing "B" returns 2.
        if (choice.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(choice.text);
        // The index into choices travels with the action, so the answer does not depend on the
        // action's place in the menu.
        action->setData(i);
        action->setEnabled(choice.enabled);
        if (!choice.detail.isEmpty()) {
            action->setToolTip(choice.detail);
            action->setStatusTip(choice.detail);
        }
        // Disabled entries are passed over; when none is enabled, first stays null and no entry
        // starts out active.
        if (!first && choice.enabled)
            first = action;
    }
    // Enter at once takes the first entry, as a click on the button used to.
    menu.setActiveAction(first);
    const QAction *chosen = menu.exec(at);
    if (!chosen)
        return std::nullopt;
    return chosen->data().toInt();
}

std::optional<QString> QtPrompts::password(const QString &text, const QString &title)
{
    // Tells an empty password that was confirmed, returned as an empty string, from a cancelled
    // dialog, which returns nothing.
    bool given = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(),
        title.isEmpty() ? m_programTitle : title, text, QLineEdit::Password, QString(), &given);
    if (!given)
        return std::nullopt;
    return typed;
}

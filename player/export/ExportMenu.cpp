/*
 * Offers the two exports from the player's window and keeps one dialog at a time. Choosing an
 * entry asks for the project file at that moment and hands it to the dialog's maker; from then on
 * the dialog's running signal switches both entries off and on.
 */
#include "ExportMenu.h"

#include "ExportDialog.h"

#include <QAction>
#include <QWidget>

ExportMenu::ExportMenu(QWidget *window, std::function<QString()> project)
    : QObject(window)
    , m_window(window)
    , m_project(std::move(project))
    , m_video(new QAction(tr("Export as Video…"), this))
    , m_webPage(new QAction(tr("Export as Web Page…"), this))
{
    connect(m_video, &QAction::triggered, this, [this] { offer(&ExportDialog::offerVideo); });
    connect(m_webPage, &QAction::triggered, this, [this] { offer(&ExportDialog::offerWebPage); });
}

void ExportMenu::offer(Offer offer)
{
    if (m_dialog && m_dialog->isRunning()) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    if (m_dialog)
        m_dialog->reject();
    m_dialog = offer(m_window, m_project());
    if (!m_dialog)
        return;
    connect(m_dialog, &ExportDialog::runningChanged, this, &ExportMenu::setRunning);
    // A dialog may already be exporting when it is returned, before the signal was connected, so
    // its state is also asked once here.
    setRunning(m_dialog->isRunning());
}

void ExportMenu::setRunning(bool running)
{
    m_video->setEnabled(!running);
    m_webPage->setEnabled(!running);
}

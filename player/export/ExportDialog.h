#pragma once

#include "ExportRun.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The window of an export made from the player, a video or a web page: it
// asks what the export takes (the video's quality), then shows how far the
// export is, with Cancel, while the player's window stays usable. Once it is
// made it tells what was made and offers to show it in its folder or to open
// it; why it could not be made is told in a message.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    // "Export as Video…" and "Export as Web Page…": each asks for the name
    // first; nothing happens when the user cancels.
    static ExportDialog *offerVideo(QWidget *parent, const QString &project);
    static ExportDialog *offerWebPage(QWidget *parent, const QString &project);

    ExportRun *run() const { return m_run; }
    bool isRunning() const;

    // Closing it, or Cancel, while the export runs stops the export; the
    // dialog goes once it has stopped.
    void reject() override;

signals:
    void runningChanged(bool running);

private:
    // What one kind of export asks, runs and tells.
    struct Kind
    {
        QString title;
        QString introduction; // before it starts; none: it starts at once
        bool asksQuality = false;
        QStringList arguments; // the child's, the quality's after them
        QString working; // as it starts
        QString failed; // the first words of its failure message
        QString made; // what was made; none: the child's last words
        QString openText; // the button that opens it
        QString opened; // what that button opens
        QString folder; // what Show in Folder opens
    };

    ExportDialog(QWidget *parent, const Kind &kind);
    void startExport();
    void ended(ExportRun::Outcome outcome);
    // Opens a file or folder in the program the desktop has for it.
    void openOnDesktop(const QString &path);

    Kind m_kind;
    ExportRun *m_run;
    QLabel *m_label;
    QComboBox *m_quality = nullptr;
    QProgressBar *m_bar;
    QDialogButtonBox *m_buttons;
    QPushButton *m_export = nullptr;
    QPushButton *m_cancel;
};

#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;
class VideoExportJob;

// "Export as Video…": asks where the video goes and at which quality, then
// shows how far the export is, with Cancel; the player's window stays usable
// meanwhile. Once the video is made it tells its length and offers to show
// it in its folder or to play it; why it could not be made is told in a
// message.
class VideoExportDialog : public QDialog
{
    Q_OBJECT
public:
    // Asks for the video's name; nothing happens when the user cancels.
    static VideoExportDialog *offer(QWidget *parent, const QString &project);

    VideoExportJob *job() const { return m_job; }

    // Closing it, or Cancel, while the export runs stops the export; the
    // dialog goes once it has stopped.
    void reject() override;

private:
    VideoExportDialog(QWidget *parent, const QString &video, const QString &project);
    void startExport();
    void ended(bool made, const QString &message);
    // Opens a file or folder in the program the desktop has for it.
    void openOnDesktop(const QString &path);

    QString m_video;
    QString m_project;
    VideoExportJob *m_job;
    QLabel *m_label;
    QComboBox *m_quality;
    QProgressBar *m_bar;
    QDialogButtonBox *m_buttons;
    QPushButton *m_export;
    QPushButton *m_cancel;
};

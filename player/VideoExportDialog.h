#pragma once

#include <QProgressDialog>

class VideoExportJob;

// "Export as Video…": asks where the video goes, then shows how far the
// export is, with Cancel; the player's window stays usable meanwhile. Its
// end is told in a message: the video made, or why it could not be.
class VideoExportDialog : public QProgressDialog
{
    Q_OBJECT
public:
    // Asks for the video's name; nothing happens when the user cancels.
    static VideoExportDialog *offer(QWidget *parent, const QString &project);

    VideoExportJob *job() const { return m_job; }

private:
    VideoExportDialog(QWidget *parent, const QString &video, const QString &project);
    void ended(bool made, const QString &message);

    VideoExportJob *m_job;
};

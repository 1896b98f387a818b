#include "VideoExportDialog.h"

#include "AppFolder.h"
#include "Prompts.h"
#include "VideoExportJob.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

VideoExportDialog *VideoExportDialog::offer(QWidget *parent, const QString &project)
{
    FileDialogRequest request;
    request.title = tr("Export as Video");
    request.filter = QStringLiteral("WebM video (*.webm)|*.webm|MP4 video (*.mp4)|*.mp4");
    request.fileName = QFileInfo(project).completeBaseName() + QStringLiteral(".webm");
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    request.folder = QFileInfo(videos).isDir() ? videos : QFileInfo(project).absolutePath();
    request.flags = 2 | 4; // ask before overwriting; no read-only box
    request.defaultSuffix = QStringLiteral("webm");
    const auto chosen = Prompts::current().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return nullptr;
    auto *dialog = new VideoExportDialog(parent, *chosen, project);
    dialog->show();
    return dialog;
}

VideoExportDialog::VideoExportDialog(QWidget *parent, const QString &video, const QString &project)
    : QProgressDialog(parent)
    , m_job(new VideoExportJob(AppFolder::path() + QStringLiteral("Orvaplay"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Export as Video"));
    // The video's name is the user's: shown as it is.
    auto *label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    setLabel(label);
    setLabelText(tr("Making the video \"%1\"…").arg(QDir::toNativeSeparators(video)));
    setRange(0, 100);
    setValue(0);
    // Shown at once and never by itself: the export tells when it ends.
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    connect(m_job, &VideoExportJob::progressed, this, [this](int percent, const QString &line) {
        setValue(percent);
        setLabelText(line);
    });
    connect(m_job, &VideoExportJob::finished, this, &VideoExportDialog::ended);
    connect(this, &QProgressDialog::canceled, m_job, &VideoExportJob::cancel);
    m_job->start(video, QFileInfo(project).absoluteFilePath());
}

void VideoExportDialog::ended(bool made, const QString &message)
{
    hide();
    if (made)
        Prompts::current().message(message, Prompts::Buttons::Ok, Prompts::Icon::Information);
    else if (!message.isEmpty())
        Prompts::current().message(message, Prompts::Buttons::Ok, Prompts::Icon::Warning);
    close();
}

/*
 * Leads the user from a file name to a finished video in one window. offer() gets the name and
 * shows the window, startExport() passes the choices to the job, and the job's progress lines
 * replace the label's text until ended() closes the window or gives it new buttons. Cancel and the
 * final Close button share reject(), which asks a running job to stop and leaves the closing to
 * ended().
 */
#include "VideoExportDialog.h"

#include "AppFolder.h"
#include "Prompts.h"
#include "VideoExportJob.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

// Returns null when the prompt gives no name. Otherwise the window is shown without blocking the
// caller and deletes itself later, so the caller must not delete it or count on the pointer
// staying valid.
VideoExportDialog *VideoExportDialog::offer(QWidget *parent, const QString &project)
{
    FileDialogRequest request;
    request.title = tr("Export as Video");
    request.filter = QStringLiteral("WebM video (*.webm)|*.webm|MP4 video (*.mp4)|*.mp4");
    // Only the last suffix is replaced: a project "tour.v2.abc" suggests "tour.v2.webm".
    request.fileName = QFileInfo(project).completeBaseName() + QStringLiteral(".webm");
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // The system may name a videos folder that does not exist; the project's own folder is used
    // then.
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

// The project path is made absolute because it is handed to another process. The job is a child of
// the dialog, so deleting the dialog also ends an export that still runs.
VideoExportDialog::VideoExportDialog(QWidget *parent, const QString &video, const QString &project)
    : QDialog(parent)
    , m_video(video)
    , m_project(QFileInfo(project).absoluteFilePath())
    , m_job(new VideoExportJob(AppFolder::path() + QStringLiteral("Orvaplay"), this))
    , m_label(new QLabel(this))
    , m_quality(new QComboBox(this))
    , m_bar(new QProgressBar(this))
    , m_buttons(new QDialogButtonBox(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Export as Video"));
    // File names and the job's lines appear here; plain text keeps a name with "<" or "&" in it
    // from being read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setText(tr("The video \"%1\" is made from the show as it plays: the start video, "
                        "then each page read aloud, with its captions in a file beside it.")
                         .arg(QDir::toNativeSeparators(video)));
    // In the order of the command line's small, standard, high.
    m_quality->addItem(tr("Small, for uploading (about a third of Standard)"));
    m_quality->addItem(tr("Standard"));
    m_quality->addItem(tr("High, for large screens"));
    m_quality->setCurrentIndex(1);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->hide();

    auto *form = new QFormLayout;
    form->addRow(tr("&Quality:"), m_quality);
    // The box deletes its buttons when it is cleared, so m_export and m_cancel are valid only
    // until ended() puts in the final ones.
    m_export = m_buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
    m_cancel = m_buttons->addButton(QDialogButtonBox::Cancel);
    m_export->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addLayout(form);
    layout->addWidget(m_bar);
    layout->addWidget(m_buttons);
    setMinimumWidth(460);

    connect(m_export, &QPushButton::clicked, this, &VideoExportDialog::startExport);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &VideoExportDialog::reject);
    connect(m_job, &VideoExportJob::progressed, this, [this](int percent, const QString &line) {
        m_bar->setValue(percent);
        m_label->setText(line);
    });
    connect(m_job, &VideoExportJob::finished, this, &VideoExportDialog::ended);
}

void VideoExportDialog::reject()
{
    // Returning without closing keeps the window up, even when it was the window's own close
    // button that led here. The job's finished signal then brings ended(), which closes it. The
    // disabled button shows that the request was taken.
    if (m_job->isRunning()) {
        m_cancel->setEnabled(false);
        m_label->setText(tr("Stopping…"));
        m_job->cancel();
        return;
    }
    QDialog::reject();
    // Asked for here as well, so the dialog is deleted whether or not hiding it counted as a
    // close. Asking twice deletes it once.
    deleteLater();
}

void VideoExportDialog::startExport()
{
    // Indexed by the combo box's row, so the order must match the addItem() calls in the
    // constructor: row 1, Standard, gives "standard".
    static const char *const names[] = {"small", "standard", "high"};
    m_quality->setEnabled(false);
    m_export->hide();
    m_bar->show();
    m_label->setText(tr("Making the video \"%1\"…").arg(QDir::toNativeSeparators(m_video)));
    m_job->start(m_video, m_project, QLatin1String(names[m_quality->currentIndex()]));
}

void VideoExportDialog::ended(bool made, const QString &message)
{
    // A cancelled export comes here too, with an empty message, and closes without a prompt. The
    // window is hidden first so that it does not stand behind the warning, and close() then
    // deletes it through WA_DeleteOnClose.
    if (!made) {
        hide();
        if (!message.isEmpty())
            Prompts::current().message(message, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        close();
        return;
    }
    // Done: what was made, and where to go with it.
    m_bar->setValue(100);
    m_label->setText(message);
    m_buttons->clear();
    QPushButton *folder = m_buttons->addButton(tr("Show in &Folder"), QDialogButtonBox::ActionRole);
    QPushButton *play = m_buttons->addButton(tr("&Play"), QDialogButtonBox::ActionRole);
    QPushButton *done = m_buttons->addButton(QDialogButtonBox::Close);
    play->setDefault(true);
    play->setFocus();
    connect(folder, &QPushButton::clicked, this,
        [this] { openOnDesktop(QFileInfo(m_video).absolutePath()); });
    connect(play, &QPushButton::clicked, this, [this] { openOnDesktop(m_video); });
    connect(done, &QPushButton::clicked, this, &VideoExportDialog::reject);
}

// The second way is tried only when xdg-open does not start, and the message appears only when
// that is refused too.
void VideoExportDialog::openOnDesktop(const QString &path)
{
    // The path is one argument: no shell ever sees it.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {path})
        || QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    Prompts::current().message(
        tr("\"%1\" cannot be opened: this computer has no program set to open it.")
            .arg(QDir::toNativeSeparators(path)),
        Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

/*
 * Shows a video or web page export from its start to its result, in one dialog for both. The two
 * offer functions describe their export in a Kind, with its texts, the child's arguments and what
 * to open afterwards, and the rest of the code follows that description. startExport() launches
 * the run, whose signals move the bar and end in ended(). reject() does not close the dialog while
 * the run goes on; it asks for a stop and lets ended() close it.
 */
#include "ExportDialog.h"

#include "AppFolder.h"
#include "Prompts.h"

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

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// In the order of the command line's small, standard, high.
const char *const QualityNames[] = {"small", "standard", "high"};

} // namespace

// Gives null when no name was chosen. The dialog is shown and waits: because the Kind has an
// introduction, it gets an Export button and nothing runs until that is pressed.
ExportDialog *ExportDialog::offerVideo(QWidget *parent, const QString &project)
{
    FileDialogRequest request;
    request.title = tr("Export as Video");
    request.filter = QStringLiteral("WebM video (*.webm)|*.webm|MP4 video (*.mp4)|*.mp4");
    // Only the last suffix goes: "tour.v2.abc" suggests "tour.v2.webm".
    request.fileName = QFileInfo(project).completeBaseName() + QStringLiteral(".webm");
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // Falls back to the project's folder when the system's videos folder is not there.
    request.folder = QFileInfo(videos).isDir() ? videos : QFileInfo(project).absolutePath();
    request.flags = 2 | 4; // ask before overwriting; no read-only box
    request.defaultSuffix = QStringLiteral("webm");
    const auto chosen = Prompts::current().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return nullptr;
    const QString video = *chosen;
    Kind kind;
    kind.title = request.title;
    kind.introduction = tr("The video \"%1\" is made from the show as it plays: the start video, "
                           "then each page read aloud, with its captions in a file beside it.")
                            .arg(native(video));
    kind.asksQuality = true;
    // Ends with the bare option on purpose: startExport() appends the chosen quality as its value.
    // This goes together with asksQuality; setting one without the other would leave the option
    // without a value or add a stray argument.
    kind.arguments = {QStringLiteral("--export-video"), video,
        QFileInfo(project).absoluteFilePath(), QStringLiteral("--quality")};
    kind.working = tr("Making the video \"%1\"…").arg(native(video));
    kind.failed = tr("The show could not be exported as a video.");
    kind.openText = tr("&Play");
    kind.opened = video;
    kind.folder = QFileInfo(video).absolutePath();
    auto *dialog = new ExportDialog(parent, kind);
    dialog->show();
    return dialog;
}

// Gives null when no name was chosen. There is no introduction and no quality to choose, so the
// export starts as soon as the dialog is shown.
ExportDialog *ExportDialog::offerWebPage(QWidget *parent, const QString &project)
{
    const QFileInfo file(project);
    FileDialogRequest request;
    request.title = tr("Export as Web Page");
    request.filter = tr("A new folder for the web page (*)|*");
    // The prompt is a file prompt used to name a folder: it opens beside the project and suggests,
    // for "tour.abc", "tour (web page)" in the untranslated text.
    request.folder = file.absolutePath();
    request.fileName = tr("%1 (web page)").arg(file.completeBaseName());
    const auto chosen = Prompts::current().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return nullptr;
    const QString folder = *chosen;
    Kind kind;
    kind.title = request.title;
    kind.arguments = {QStringLiteral("--export-web"), folder, file.absoluteFilePath()};
    kind.working = tr("Making the web page \"%1\"…").arg(native(folder));
    kind.failed = tr("The show could not be exported as a web page.");
    // Filled in here, so ended() shows this text and not the child's last line. The video export
    // leaves it empty because the child's line says what was made.
    kind.made = tr("The show is now a web page in \"%1\": index.html plays it in any browser, "
                   "from this folder or a copy of it.")
                    .arg(native(folder));
    kind.openText = tr("&Open");
    kind.opened = QDir(folder).absoluteFilePath(QStringLiteral("index.html"));
    kind.folder = QDir(folder).absolutePath();
    auto *dialog = new ExportDialog(parent, kind);
    dialog->show();
    // runningChanged(true) is sent before the caller has the pointer, so a caller that needs the
    // state asks isRunning() after this returns.
    dialog->startExport();
    return dialog;
}

// The run is a child of the dialog and goes with it. Which widgets are made depends on the Kind:
// the quality box on asksQuality, the Export button on the introduction.
ExportDialog::ExportDialog(QWidget *parent, const Kind &kind)
    : QDialog(parent)
    , m_kind(kind)
    , m_run(new ExportRun(AppFolder::path() + QStringLiteral("Orvaplay"), this))
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_buttons(new QDialogButtonBox(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kind.title);
    // The child's lines name the user's files: shown as they are.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setText(kind.introduction);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    // Without this choice m_quality stays null, which startExport() tests before it uses the box.
    if (kind.asksQuality) {
        m_quality = new QComboBox(this);
        m_quality->addItem(tr("Small, for uploading (about a third of Standard)"));
        m_quality->addItem(tr("Standard"));
        m_quality->addItem(tr("High, for large screens"));
        m_quality->setCurrentIndex(1);
        auto *form = new QFormLayout;
        form->addRow(tr("&Quality:"), m_quality);
        layout->addLayout(form);
    }
    layout->addWidget(m_bar);
    layout->addWidget(m_buttons);
    // An introduction means that the user has something to read or choose first. Without one there
    // is no Export button, and the function that made the dialog must start the export itself.
    if (!kind.introduction.isEmpty()) {
        m_export = m_buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
        m_export->setDefault(true);
        connect(m_export, &QPushButton::clicked, this, &ExportDialog::startExport);
    }
    m_cancel = m_buttons->addButton(QDialogButtonBox::Cancel);
    // Enter pressed once too often stops nothing; Escape still does.
    m_cancel->setAutoDefault(false);
    setMinimumWidth(460);

    connect(m_buttons, &QDialogButtonBox::rejected, this, &ExportDialog::reject);
    // The bar goes on moving after a stop was asked for, but the label does not, or a late step
    // would overwrite "Stopping…".
    connect(m_run, &ExportRun::progressed, this, [this](int percent, const QString &step) {
        m_bar->setValue(percent);
        if (!m_run->isStopping())
            m_label->setText(step);
    });
    connect(m_run, &ExportRun::finished, this, &ExportDialog::ended);
}

bool ExportDialog::isRunning() const
{
    return m_run->isRunning();
}

void ExportDialog::reject()
{
    // The dialog stays until the run reports its end, so its result still has somewhere to go.
    // m_cancel is set during a run; ended() clears it only afterwards.
    if (m_run->isRunning()) {
        m_cancel->setEnabled(false);
        m_label->setText(tr("Stopping…"));
        m_run->stop();
        return;
    }
    QDialog::reject();
    // Asked for as well as WA_DeleteOnClose, so the dialog is deleted whether or not hiding it
    // counted as a close. Repeated requests delete it once.
    deleteLater();
}

// Builds the arguments from a copy, so the Kind stays as it was given. With row 0 chosen, a
// video's arguments end in "--quality", "small".
void ExportDialog::startExport()
{
    QStringList arguments = m_kind.arguments;
    if (m_quality) {
        m_quality->setEnabled(false);
        arguments << QLatin1String(QualityNames[m_quality->currentIndex()]);
    }
    if (m_export)
        m_export->hide();
    m_bar->show();
    m_label->setText(m_kind.working);
    // A child that cannot start may have ended the run already.
    if (m_run->start(arguments) && m_run->isRunning())
        emit runningChanged(true);
}

void ExportDialog::ended(ExportRun::Outcome outcome)
{
    // Sent first, since the warning below may hold this function up until it is answered. It can
    // arrive without a runningChanged(true) before it, when the child could not start, so
    // listeners must accept that.
    emit runningChanged(false);
    // Only a failure is explained; a stopped export closes without a word. The dialog is hidden
    // before the message so that it does not stand behind it, and close() then deletes it.
    if (outcome != ExportRun::Outcome::Done) {
        hide();
        if (outcome == ExportRun::Outcome::Failed)
            Prompts::current().message(m_kind.failed + QStringLiteral("\n\n") + m_run->error(),
                Prompts::Buttons::Ok, Prompts::Icon::Warning);
        close();
        return;
    }
    // Made: what it is, and where to go with it.
    QString made = m_kind.made;
    // The video's text is the last line the child told. The emptiness test is needed because
    // constLast() must not be called on an empty list.
    if (made.isEmpty() && !m_run->told().isEmpty())
        made = m_run->told().constLast();
    const QStringList warnings = m_run->warnings();
    // Warnings do not make the export a failure; they follow the result after a blank line, one to
    // a line.
    if (!warnings.isEmpty())
        made += QStringLiteral("\n\n") + warnings.join(u'\n');
    m_bar->setValue(100);
    m_label->setText(made);
    // Deletes the old buttons, Cancel among them, which is why m_cancel is cleared next.
    m_buttons->clear();
    m_cancel = nullptr;
    QPushButton *folder = m_buttons->addButton(tr("Show in &Folder"), QDialogButtonBox::ActionRole);
    QPushButton *open = m_buttons->addButton(m_kind.openText, QDialogButtonBox::ActionRole);
    QPushButton *done = m_buttons->addButton(QDialogButtonBox::Close);
    // Enter now opens the result, where before the export it pressed Export if there was such a
    // button.
    open->setDefault(true);
    open->setFocus();
    connect(folder, &QPushButton::clicked, this, [this] { openOnDesktop(m_kind.folder); });
    connect(open, &QPushButton::clicked, this, [this] { openOnDesktop(m_kind.opened); });
    connect(done, &QPushButton::clicked, this, &ExportDialog::reject);
    // Its words may take more lines than the steps did.
    adjustSize();
}

// Falls through to Qt's own way only when xdg-open does not start; the message comes when both are
// refused.
void ExportDialog::openOnDesktop(const QString &path)
{
    // The path is one argument: no shell ever sees it.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {path})
        || QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    Prompts::current().message(
        tr("\"%1\" cannot be opened: this computer has no program set to open it.")
            .arg(native(path)),
        Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

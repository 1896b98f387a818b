/*
 * Picks where a project is saved and builds it there. One path drives the step: setting Text1,
 * from the save dialog or from load(), makes Text1_Change derive the file name, target folder and
 * data folder name that Finish uses later. ComFinish_Click runs a chain of checks over what the
 * project steps hold; a check that fails ends the click before the build starts and tells or shows
 * the user what to mend. After the last check the window is disabled, ProjectBuild does the
 * copying and reports through showProgress, and a build that worked ends the wizard.
 */
#include "frm4.h"

#include "ButtonBar.h"
#include "CommonDialog.h"
#include "FileSystem.h"
#include "Forms.h"
#include "Module1.h"
#include "PictureButton.h"
#include "ProjectPage.h"
#include "ProjectStep.h"
#include "Prompts.h"
#include "RecentProjects.h"
#include "WaitSeconds.h"
#include "frm1.h"
#include "frm3.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>

frm4::frm4(QWidget *parent)
    : WizardStep(QStringLiteral("frm4"), QStringLiteral("Step 4: Finish"), 11235, 6630, parent)
{
    CaptionText[0] = makeCaption(QStringLiteral("Project file name"), 120, 180, 1635, 315);
    Text1 = makeTextBox(QStringLiteral("Project file name"), 500, 1800, 180, 7875, 315);
    // Typing is off, so a path gets here through ComBrowse_Click or load().
    Text1->setReadOnly(true);
    ComBrowse = makeButton(
        Artwork::Glyph::Browse, QStringLiteral("Browse"), tr("Browse"), 9780, 180, 1305, 330);
    ComBrowse->setPlate(true);
    CaptionText[1] = makeCaption(QStringLiteral("Data Folder"), 120, 600, 1635, 315);
    Text2 = makeTextBox(QStringLiteral("Data Folder"), 500, 1800, 600, 7875, 315);
    Text2->setReadOnly(true);

    auto *hint = new QLabel(tr("Finish copies every file the project names, and the pictures and "
                               "other files its pages use from their own folders, into the data "
                               "folder beside the project file, then saves the project. Move or "
                               "copy the project file and its data folder together."),
        this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("QLabel { color: rgb(225, 232, 245); }"));
    place(hint, 1800, 1080, 7875, 700);

    Working = new QLabel(QStringLiteral("Working"), this);
    QFont bold = Working->font();
    bold.setPointSize(24);
    bold.setBold(true);
    Working->setFont(bold);
    Working->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    Working->setAlignment(Qt::AlignCenter);
    place(Working, 4672, 2580, 1890, 555);
    WorkingProgress = new QLabel(this);
    WorkingProgress->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    WorkingProgress->setAlignment(Qt::AlignCenter);
    place(WorkingProgress, 2400, 3180, 6435, 400);

    Shape1 = makeBar(120, 6120, 10995, 465);
    ComExit = makeStepButton(StepButton::Exit);
    ComBack = makeStepButton(StepButton::Previous);
    ComFinish = makeStepButton(StepButton::Finish);

    // Connected before a path is set, because Text1_Change is the one place here that fills
    // ProjectFileName, TargetFolder and DataFolderName.
    connect(Text1, &QLineEdit::textChanged, this, &frm4::Text1_Change);
    connect(ComBrowse, &QAbstractButton::clicked, this, &frm4::ComBrowse_Click);
    connect(ComBack, &QAbstractButton::clicked, this, &frm4::ComBack_Click);
    connect(ComExit, &QAbstractButton::clicked, this, &frm4::ComExit_Click);
    connect(ComFinish, &QAbstractButton::clicked, this, &frm4::ComFinish_Click);

    centreOnScreen();
    Form_Load();
}

void frm4::Form_Load()
{
    Working->hide();
    WorkingProgress->hide();
}

void frm4::Text1_Change()
{
    // Cleared first, so an empty path leaves this box blank. QLineEdit signals textChanged only
    // when the text differs, so setting the same path again does not come here.
    Text2->clear();
    const QString path = Text1->text();
    if (path.isEmpty())
        return;
    ProjectFileName = FileSystem::GetFileName(path);
    const ProjectBuild::Place place = ProjectBuild::placeOf(path);
    TargetFolder = place.targetFolder;
    DataFolderName = place.dataFolderName;
    // The two parts are joined with nothing between them, so TargetFolder has to end with a
    // separator.
    Text2->setText(TargetFolder + DataFolderName + u'/');
}

void frm4::ComBrowse_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    CommonDialog &dialog = Module1::SharedDialog();
    // The dialog object is shared, so its name is set afresh; a project that already has a path is
    // offered that path.
    dialog.FileName = Text1->text();
    // A new project is offered its title as its name, beside the last project.
    if (dialog.FileName.isEmpty())
        dialog.FileName = suggestedFileName();
    // Still empty when the title gives no usable name: then just a folder is proposed.
    if (dialog.FileName.isEmpty())
        dialog.Folder = startFolder();
    dialog.Filter = QStringLiteral("Orvanta File (*.Ovd)|*.Ovd");
    // Edit and Run list only *.Ovd files, and a name without an extension would
    // give a data folder short of its last letter.
    dialog.DefaultExt = QStringLiteral("Ovd");
    if (!dialog.ShowSave())
        return;
    // Text1_Change runs from this call and derives the folders. A cancelled dialog never gets
    // here, so the earlier choice stays.
    Text1->setText(dialog.FileName);
}

QString frm4::suggestedFileName() const
{
    QString name = Forms::step1()->Text1->text();
    // A title may hold what a file name cannot.
    static const QRegularExpression unfit(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    // Each unfit character becomes a space and simplified() then closes the gaps: "Birds: 1/2"
    // turns into "Birds  1 2" and then "Birds 1 2".
    name.replace(unfit, QStringLiteral(" "));
    name = name.simplified();
    // A leading dot would make the file hidden on Unix-like systems: "...notes" becomes "notes".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        return QString();
    return startFolder() + u'/' + name + QStringLiteral(".Ovd");
}

QString frm4::startFolder()
{
    const QString last = RecentProjects::lastFolder();
    if (!last.isEmpty())
        return last;
    // Not the folder the program runs in: a project cannot be built there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() may name a folder that does not exist, or none at all, so it is tested
    // before use and the home folder stands in for it.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void frm4::ComBack_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    Module1::PreviousStep(this);
}

void frm4::ComExit_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    Module1::CloseWizard(0);
}

// An empty name fails without a message, so callers must not assume the user has been told;
// checkNamedFiles still takes the user to the record.
bool frm4::CheckFile(const QString &file)
{
    if (file.isEmpty())
        return false;
    if (FileSystem::FileExists(file))
        return true;
    Prompts::current().message(QStringLiteral("The file") + QStringLiteral("\r\n") + file
            + QStringLiteral("\r\n") + QStringLiteral("Not found"),
        Prompts::Buttons::Ok, Prompts::Icon::Critical, QStringLiteral("File not found"));
    return false;
}

void frm4::ControlEnabled()
{
    // repaint() paints before it returns, while update() would wait for the event loop, which the
    // work that follows may hold up.
    repaint();
}

void frm4::load(const QString &projectPath)
{
    // Goes through Text1_Change, so the derived names and folders follow the opened project.
    Text1->setText(projectPath);
}

QString frm4::projectPath() const
{
    return Text1->text();
}

// The steps are asked in order, and the first that returns true for the record ends the search.
// When none does, this window stays in view.
void frm4::showRecord(int record)
{
    for (ProjectStep *step : Forms::projectSteps()) {
        if (step->showRecord(record)) {
            hide();
            return;
        }
    }
}

// Stops at the first bad file in step order. Existence is tested before fileRefusal(), so a step
// is asked about the kind of a file only once it has been found. The owning step is known here, so
// it is called directly instead of through showRecord().
bool frm4::checkNamedFiles()
{
    for (ProjectStep *step : Forms::projectSteps()) {
        for (const ProjectStep::NamedFile &file : step->namedFiles()) {
            if (!CheckFile(file.path)) {
                step->showRecord(file.record);
                hide();
                return false;
            }
            const QString refused = step->fileRefusal(file);
            if (!refused.isEmpty()) {
                Prompts::current().message(refused, Prompts::Buttons::Ok, Prompts::Icon::Critical);
                step->showRecord(file.record);
                hide();
                return false;
            }
        }
    }
    return true;
}

// Fills the list with the copies whose source exists. Use it only after a true result: on false it
// holds just those found before the missing one.
bool frm4::checkNarrations(QList<NarrationSource::Copy> *copies)
{
    frm3 *pages = Forms::step3();
    copies->clear();
    for (const NarrationSource::Copy &copy : pages->narrationCopies()) {
        if (FileSystem::FileExists(copy.source)) {
            copies->append(copy);
            continue;
        }
        // Tells a page's own narration, which must exist, from a file made to go with it, which
        // the build can do without.
        const int row = pages->rowOfNarration(copy.source);
        if (row < 0)
            continue; // a timeline gone from the cache: the player finds the words again
        // Called for its message; the file is already known to be missing.
        CheckFile(copy.source);
        pages->showRecord(ProjectRecord::pageFile(row));
        hide();
        return false;
    }
    return true;
}

// Blocks the caller while events keep running. The window is disabled meanwhile, so a second click
// on Finish cannot start another pass inside this one.
void frm4::waitForNarrations()
{
    PageNarrator *narrator = Forms::step3()->narrator();
    // Without this test an idle narrator might send no idle signal, and the loop below would not
    // end.
    if (!narrator->isBusy())
        return;
    setEnabled(false);
    Working->show();
    WorkingProgress->setText(tr("Marking the words of the narrations…"));
    WorkingProgress->show();
    QEventLoop wait;
    connect(narrator, &PageNarrator::idle, &wait, &QEventLoop::quit);
    wait.exec();
    Working->hide();
    WorkingProgress->hide();
    setEnabled(true);
}

// The steps fill one document in turn, each adding its own part; the result is a snapshot that
// later edits do not change.
ProjectDocument frm4::document() const
{
    ProjectDocument doc;
    for (const ProjectStep *step : Forms::projectSteps())
        step->fill(doc);
    return doc;
}

bool frm4::goOnWithout(const QList<ProjectBuild::Plan::Left> &left)
{
    if (left.isEmpty())
        return true;
    // A page may use many files; the first few tell the teacher where to look.
    constexpr int Shown = 12;
    QStringList lines;
    // With 15 files left out, 12 lines are listed and the next line says 3 more.
    for (qsizetype i = 0; i < left.size() && i < Shown; ++i)
        lines.append(left[i].problem + u'.');
    if (left.size() > Shown)
        lines.append(tr("… and %n more.", nullptr, int(left.size() - Shown)));
    const Prompts::Answer answer = Prompts::current().message(
        tr("Some files the pages use are not copied into the data folder:")
            + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"))
            + QStringLiteral("\r\n\r\n")
            + tr("The pages will show without them. Save the project anyway?"),
        Prompts::Buttons::YesNo, Prompts::Icon::Warning, tr("Files Not Copied"));
    if (answer == Prompts::Answer::Yes)
        return true;
    // Back to the page, so the teacher can mend it or its files.
    for (const ProjectStep *step : Forms::projectSteps()) {
        // Finds the record whose file is the page of the first problem. With no match the user
        // stays on this step, and the answer is still no.
        for (const ProjectStep::NamedFile &file : step->namedFiles()) {
            if (file.path == left.constFirst().page) {
                showRecord(file.record);
                return false;
            }
        }
    }
    return false;
}

void frm4::showProgress(const ProjectBuild::Progress &progress)
{
    // 1048576 is 1024 × 1024, so 1572864 bytes show as 1.5.
    const auto megabytes = [](qint64 bytes) { return QString::number(bytes / 1048576.0, 'f', 1); };
    WorkingProgress->setText(tr("%1 of %2 files copied (%3 of %4 MB)")
                                 .arg(progress.files)
                                 .arg(progress.fileCount)
                                 .arg(megabytes(progress.bytes), megabytes(progress.totalBytes)));
    // The window repaints between copies; it takes no input while disabled.
    DoEvents();
}

// The checks run before anything is written, and their order matters: narrations settle before
// their files are listed, and the target folder is known to exist before staging begins.
void frm4::ComFinish_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    Prompts &prompts = Prompts::current();
    if (ProjectFileName.isEmpty()) {
        prompts.message(
            QStringLiteral("Please Select a File"), Prompts::Buttons::Ok, Prompts::Icon::None);
        Text1->setFocus();
        return;
    }
    ControlEnabled();
    waitForNarrations();
    if (!checkNamedFiles())
        return;
    QList<NarrationSource::Copy> narrations;
    if (!checkNarrations(&narrations))
        return;
    // Every text the file cannot hold, in one message; the user is taken to the first.
    const ProjectDocument doc = document();
    // The document checked here is the same object handed to the build, so what is saved is what
    // passed.
    const QList<ProjectDocument::TextProblem> misfits = doc.textProblems();
    if (!misfits.isEmpty()) {
        prompts.message(doc.checkTexts(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
        showRecord(misfits.constFirst().record);
        return;
    }
    // Compared as text, both with the program's folder and with the data folder's name inside it.
    if (TargetFolder == Module1::AppFolder()
        || TargetFolder == Module1::AppFolder() + DataFolderName + u'/') {
        prompts.message(
            QStringLiteral("Can't Copy files to the Temp Folder.. Please select another folder"),
            Prompts::Buttons::Ok, Prompts::Icon::Critical, QStringLiteral("Can't Copy Files"));
        return;
    }
    // Checked before anything is made there, since the staging folder lives in it.
    if (!FileSystem::FolderExists(TargetFolder)) {
        prompts.message(QStringLiteral("The folder you select not exsist"), Prompts::Buttons::Ok,
            Prompts::Icon::Critical, QStringLiteral("Cant't find Target folder"));
        return;
    }

    // Emptied first, since an earlier Finish that was stopped may have left its list behind.
    ListFile.clear();
    for (const ProjectStep *step : Forms::projectSteps()) {
        for (const ProjectStep::NamedFile &file : step->namedFiles())
            ListFile.append(file.path);
    }
    // The question comes while nothing has been made on disk, so a no leaves nothing to undo.
    if (!goOnWithout(ProjectBuild::plan(ListFile).left))
        return;

    setEnabled(false);
    // WorkPath points at the staging folder for the length of the build and goes back to the
    // program's folder below, whether or not the build worked.
    Module1::WorkPath = ProjectBuild::stagingFolder(TargetFolder, DataFolderName) + u'/';
    Working->show();
    WorkingProgress->clear();
    WorkingProgress->show();

    ProjectBuild build;
    build.renamed = narrations;
    // Capturing this is sound because the build is local and ends before the window can go away.
    build.onProgress = [this](const ProjectBuild::Progress &p) { showProgress(p); };
    QString error;
    const bool built
        = build.run(Text1->text(), TargetFolder, DataFolderName, doc, ListFile, &error);
    Module1::WorkPath = Module1::AppFolder();
    Working->hide();
    WorkingProgress->hide();
    if (!built) {
        // Enabled before the message, so the user can choose another file or press Finish again.
        setEnabled(true);
        prompts.message(tr("The project was not saved; the earlier project is unchanged.")
                + QStringLiteral("\r\n\r\n") + error,
            Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return;
    }
    ControlEnabled();
    // Listed only after a successful build, so a failed save adds nothing to the recent projects.
    RecentProjects::add(Text1->text());
    Module1::CloseWizard(1);
}

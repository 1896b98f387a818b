#include "frm4.h"

#include "ButtonBar.h"
#include "ColourNumber.h"
#include "CommonDialog.h"
#include "FileSystem.h"
#include "Forms.h"
#include "Module1.h"
#include "PictureButton.h"
#include "ProjectPage.h"
#include "Prompts.h"
#include "TextRules.h"
#include "WaitSeconds.h"
#include "frm1.h"
#include "frm2.h"
#include "frm3.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

frm4::frm4(QWidget *parent)
    : WizardStep(QStringLiteral("frm4"), QStringLiteral("Step 4: Finish"), 11235, 6630, parent)
{
    CaptionText[0] = makeCaption(QStringLiteral("Project file name"), 120, 180, 1635, 315);
    Text1 = makeTextBox(QStringLiteral("Project file name"), 500, 1800, 180, 7875, 315);
    Text1->setReadOnly(true);
    ComBrowse = makeButton(
        Artwork::Glyph::Browse, QStringLiteral("Browse"), tr("Browse"), 9780, 180, 1305, 330);
    ComBrowse->setPlate(true);
    CaptionText[1] = makeCaption(QStringLiteral("Data Folder"), 120, 600, 1635, 315);
    Text2 = makeTextBox(QStringLiteral("Data Folder"), 500, 1800, 600, 7875, 315);
    Text2->setReadOnly(true);

    auto *hint = new QLabel(tr("Finish copies every file the project names into the data folder "
                               "beside the project file, then saves the project. Move or copy "
                               "the project file and its data folder together."),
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
    Text2->clear();
    const QString path = Text1->text();
    if (path.isEmpty())
        return;
    ProjectFileName = FileSystem::GetFileName(path);
    const ProjectBuild::Place place = ProjectBuild::placeOf(path);
    TargetFolder = place.targetFolder;
    DataFolderName = place.dataFolderName;
    Text2->setText(TargetFolder + DataFolderName + u'/');
}

void frm4::ComBrowse_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    CommonDialog &dialog = Module1::SharedDialog();
    dialog.FileName = Text1->text();
    dialog.Filter = QStringLiteral("Orvanta File (*.Ovd)|*.Ovd");
    // Edit and Run list only *.Ovd files, and a name without an extension would
    // give a data folder short of its last letter.
    dialog.DefaultExt = QStringLiteral("Ovd");
    if (!dialog.ShowSave())
        return;
    Text1->setText(dialog.FileName);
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
    repaint();
}

void frm4::showRecord(int record)
{
    using namespace ProjectRecord;
    frm1 *step1 = Forms::step1();
    frm2 *step2 = Forms::step2();
    frm3 *step3 = Forms::step3();
    QWidget *step = step1;
    QWidget *focus = nullptr;
    switch (record) {
    case Title:
        focus = step1->Text1;
        break;
    case SecondTitle:
        focus = step1->Text2;
        break;
    case WelcomePage:
        focus = step1->Text3;
        break;
    case AgentFile:
        focus = step1->File1;
        break;
    case VoiceNumber:
        focus = step1->List1;
        break;
    case StartVideo:
    case Music:
    case BackgroundPicture:
        step = step2;
        focus = std::array<QLineEdit *, 3> {step2->Text1, step2->Text2, step2->Text3}.at(
            record - StartVideo);
        break;
    default: {
        // A page: its title is mended in the title box, its file in the list.
        step = step3;
        const int fromFirst = record - BeforeFirstPage - 1;
        step3->selectRow(fromFirst / 2);
        focus = fromFirst % 2 == 0 ? static_cast<QWidget *>(step3->Text1) : step3->List1;
        break;
    }
    }
    step->show();
    hide();
    focus->setFocus();
}

bool frm4::checkNamedFiles()
{
    const frm1 *step1 = Forms::step1();
    const frm2 *step2 = Forms::step2();
    const frm3 *step3 = Forms::step3();
    const auto present
        = [](const QLineEdit *box) { return box->text().isEmpty() || CheckFile(box->text()); };
    const std::pair<int, const QLineEdit *> boxes[]
        = {{ProjectRecord::WelcomePage, step1->Text3}, {ProjectRecord::StartVideo, step2->Text1},
            {ProjectRecord::Music, step2->Text2}, {ProjectRecord::BackgroundPicture, step2->Text3}};
    for (const auto &[record, box] : boxes) {
        if (!present(box)) {
            showRecord(record);
            return false;
        }
    }
    for (int row = 0; row < step3->List2.count(); ++row) {
        if (!CheckFile(step3->List2.text(row))) {
            showRecord(ProjectRecord::pageFile(row));
            return false;
        }
    }
    return true;
}

ProjectDocument frm4::document() const
{
    const frm1 *step1 = Forms::step1();
    const frm2 *step2 = Forms::step2();
    const frm3 *step3 = Forms::step3();
    const auto fileName = [](const QLineEdit *box) { return FileSystem::GetFileName(box->text()); };
    ProjectDocument doc;
    doc.title = step1->Text1->text();
    doc.secondTitle = step1->Text2->text();
    doc.welcomePage = fileName(step1->Text3);
    doc.startVideo = fileName(step2->Text1);
    doc.music = fileName(step2->Text2);
    doc.backgroundPicture = fileName(step2->Text3);
    doc.titleColour = ColourNumber::fromColour(step2->colour(0));
    doc.shadowColour = ColourNumber::fromColour(step2->colour(1));
    doc.secondTitleColour = ColourNumber::fromColour(step2->colour(2));
    doc.backgroundColour = ColourNumber::fromColour(step2->colour(3));
    doc.agentFile = step1->selectedAgent();
    const int voice = step1->selectedVoice();
    doc.voice = voice < 0 ? QString() : step1->List1->item(voice)->text();
    doc.speed = TextRules::numericValue(step1->Text4->text());
    for (int row = 0; row < step3->List3.count(); ++row)
        doc.pages.append({step3->List1->item(row)->text(), step3->List3.text(row)});
    return doc;
}

void frm4::showProgress(const ProjectBuild::Progress &progress)
{
    const auto megabytes = [](qint64 bytes) { return QString::number(bytes / 1048576.0, 'f', 1); };
    WorkingProgress->setText(tr("%1 of %2 files copied (%3 of %4 MB)")
                                 .arg(progress.files)
                                 .arg(progress.fileCount)
                                 .arg(megabytes(progress.bytes), megabytes(progress.totalBytes)));
    // The window repaints between copies; it takes no input while disabled.
    DoEvents();
}

void frm4::ComFinish_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    Prompts &prompts = Prompts::current();
    if (ProjectFileName.isEmpty()) {
        prompts.message(
            QStringLiteral("Plase Select a File"), Prompts::Buttons::Ok, Prompts::Icon::None);
        Text1->setFocus();
        return;
    }
    ControlEnabled();
    if (!checkNamedFiles())
        return;
    // Every text the file cannot hold, in one message; the user is taken to the first.
    const ProjectDocument doc = document();
    const QList<ProjectDocument::TextProblem> misfits = doc.textProblems();
    if (!misfits.isEmpty()) {
        prompts.message(doc.checkTexts(), Prompts::Buttons::Ok, Prompts::Icon::Critical);
        showRecord(misfits.constFirst().record);
        return;
    }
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

    setEnabled(false);
    Module1::WorkPath = ProjectBuild::stagingFolder(TargetFolder, DataFolderName) + u'/';
    Working->show();
    WorkingProgress->clear();
    WorkingProgress->show();
    ListFile.clear();
    for (const QLineEdit *box : {Forms::step1()->Text3, Forms::step2()->Text1,
             Forms::step2()->Text2, Forms::step2()->Text3}) {
        if (!box->text().isEmpty())
            ListFile.append(box->text());
    }
    const frm3 *step3 = Forms::step3();
    for (int row = 0; row < step3->List2.count(); ++row)
        ListFile.append(step3->List2.text(row));

    ProjectBuild build;
    build.onProgress = [this](const ProjectBuild::Progress &p) { showProgress(p); };
    QString error;
    const bool built
        = build.run(Text1->text(), TargetFolder, DataFolderName, doc, ListFile, &error);
    Module1::WorkPath = Module1::AppFolder();
    Working->hide();
    WorkingProgress->hide();
    if (!built) {
        setEnabled(true);
        prompts.message(tr("The project was not saved; the earlier project is unchanged.")
                + QStringLiteral("\r\n\r\n") + error,
            Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return;
    }
    ControlEnabled();
    Module1::CloseWizard(1);
}

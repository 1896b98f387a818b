#include "frm4.h"

#include "ButtonBar.h"
#include "CommonDialog.h"
#include "FileSystem.h"
#include "Module1.h"
#include "PictureButton.h"
#include "Prompts.h"

#include <QLabel>
#include <QLineEdit>

frm4::frm4(QWidget *parent)
    : DesignedForm(QStringLiteral("frm4"), QStringLiteral("Step 4: Finish"), 11235, 6630, parent)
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

    Working = new QLabel(QStringLiteral("Working"), this);
    QFont bold = Working->font();
    bold.setPointSize(24);
    bold.setBold(true);
    Working->setFont(bold);
    Working->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    Working->setAlignment(Qt::AlignCenter);
    place(Working, 4672, 2580, 1890, 555);

    Shape1 = makeBar(120, 6120, 10995, 465);
    ComExit = makeButton(
        Artwork::Glyph::Exit, QStringLiteral("Exit"), tr("Exit"), 300, 6180, 1305, 330);
    ComBack = makeButton(
        Artwork::Glyph::Back, QStringLiteral("Previous"), tr("Previous"), 8160, 6180, 1305, 330);
    ComFinish = makeButton(
        Artwork::Glyph::Finish, QStringLiteral("Finish"), tr("Finish"), 9660, 6180, 1305, 330);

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
}

void frm4::Text1_Change()
{
    Text2->clear();
    const QString path = Text1->text();
    if (path.isEmpty())
        return;
    ProjectFileName = FileSystem::GetFileName(path);
    TargetFolder = path.left(path.size() - ProjectFileName.size());
    const qsizetype keep
        = ProjectFileName.size() - FileSystem::GetExtensionName(ProjectFileName).size() - 1;
    DataFolderName = ProjectFileName.left(qMax<qsizetype>(keep, 0)) + QStringLiteral("_Data");
    Text2->setText(TargetFolder + DataFolderName + u'/');
}

void frm4::ComBrowse_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    CommonDialog &dialog = Module1::SharedDialog();
    dialog.FileName = Text1->text();
    dialog.Filter = QStringLiteral("Orvanta File (*.Ovd)|*.Ovd");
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

void frm4::ComFinish_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    if (ProjectFileName.isEmpty()) {
        Prompts::current().message(
            QStringLiteral("Plase Select a File"), Prompts::Buttons::Ok, Prompts::Icon::None);
        Text1->setFocus();
        return;
    }
}

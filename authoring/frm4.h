#pragma once

#include "ProjectBuild.h"
#include "ProjectDocument.h"
#include "WizardStep.h"

#include <QStringList>
#include <array>

class ButtonBar;
class PictureButton;
class QLabel;
class QLineEdit;

// Wizard step 4: the project file's name, and Finish, which builds the project.
class frm4 : public WizardStep
{
    Q_OBJECT
public:
    explicit frm4(QWidget *parent = nullptr);

    // Derived from Text1 whenever it changes; empty until a file is chosen.
    QString ProjectFileName;
    QString TargetFolder;
    QString DataFolderName;

    // Full paths of the files to copy, in build order.
    QStringList ListFile;

    // True when the file exists; otherwise "Not found" is shown (nothing for "").
    static bool CheckFile(const QString &file);
    // Repaints the window at once.
    void ControlEnabled();

    // Step 4's slice of a project opened for editing: the project file's path,
    // which a build then writes again.
    void load(const QString &projectPath);
    // The project file's path as the step holds it; "" until one is chosen.
    QString projectPath() const;

    std::array<QLineEdit *, 2> CaptionText {};
    QLineEdit *Text1;
    PictureButton *ComBrowse;
    QLineEdit *Text2;
    QLabel *Working;
    // How far a build is, below "Working".
    QLabel *WorkingProgress;
    ButtonBar *Shape1;
    PictureButton *ComExit;
    PictureButton *ComBack;
    PictureButton *ComFinish;

public slots:
    void Form_Load();
    void Text1_Change();
    void ComBrowse_Click();
    void ComBack_Click();
    void ComExit_Click();
    void ComFinish_Click();

private:
    // The project title as a file name in startFolder(); "" without a title.
    QString suggestedFileName() const;
    // Where a new project is saved first: beside the last project, else in the
    // user's documents.
    static QString startFolder();
    // True when every file the steps name exists and is of its kind; otherwise
    // the user is taken to the first that is not.
    bool checkNamedFiles();
    // The narrations' files to copy; false, once told, when a narration is gone.
    bool checkNarrations(QList<NarrationSource::Copy> *copies);
    // Words still being found are waited for, so they go into the project too.
    void waitForNarrations();
    // Shows the step that holds a record's value, with its control focused.
    void showRecord(int record);
    // The project as steps 1 to 3 hold it.
    ProjectDocument document() const;
    void showProgress(const ProjectBuild::Progress &progress);
    // True when the pages use no file the build leaves out, or the teacher
    // chooses to go on without them; otherwise the first such page is shown.
    bool goOnWithout(const QList<ProjectBuild::Plan::Left> &left);
};

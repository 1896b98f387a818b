#pragma once

#include "ProjectStep.h"

#include <array>

class PictureButton;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class ButtonBar;
class StoredTextCheck;
class VoiceList;

// Wizard step 1: the project's titles and welcome page, and the talking agent
// (file, voice, speed), shown inside the step and tried out on the spot.
class frm1 : public ProjectStep
{
    Q_OBJECT
public:
    explicit frm1(QWidget *parent = nullptr);

    // The agent file chosen (a bare name of the application folder); "" for none.
    QString selectedAgent() const;
    // The row of the voice chosen; -1 for none.
    int selectedVoice() const;
    void selectVoice(int index);
    void selectAgent(int index);

    // Records 1 to 3 (titles, welcome page), then 12, 13 and 11 (voice, speed,
    // agent), the agent list read again first.
    void load(const ProjectDocument &project, const QString &dataFolder) override;
    void fill(ProjectDocument &project) const override;
    QList<NamedFile> namedFiles() const override;
    bool showRecord(int record) override;

    std::array<QLineEdit *, 6> CaptionText {};
    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *Text3;
    PictureButton *ComBrowse;
    QFrame *Shape2;
    QListWidget *File1;
    VoiceList *List1;
    QPushButton *ComDownload;
    QPushButton *ComRefresh;
    QScrollBar *HSpeed;
    QLineEdit *Text4;
    QLineEdit *Text5;
    QPushButton *Command2;
    ButtonBar *Shape1;
    PictureButton *ComExit;
    PictureButton *ComNext;

public slots:
    void Form_Load();
    void ComRefresh_Click();
    void File1_Click();
    void List1_Click();
    void HSpeed_Change();
    void Command2_Click();
    void ComDownload_Click();
    void ComBrowse_Click();
    void ComNext_Click();
    void ComExit_Click();
    void Text1_Change();
    void Text4_Change();

private:
    // The chosen voice's number as the project keeps it; "" for none.
    QString voiceText() const;
    // Marks each box whose text a project file cannot store.
    void markTexts();
    // The step's texts for the project file, each with the control that holds it.
    StoredTextCheck storedTexts();
};

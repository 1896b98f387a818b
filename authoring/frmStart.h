#pragma once

#include "CommonDialog.h"
#include "DesignedForm.h"

#include <optional>

class PictureButton;
class QLabel;

// The authoring tool's home: new project, edit a project, run one in the player,
// help and exit, with a highlight bar that follows the mouse and a short fly
// animation on every click.
class frmStart : public DesignedForm
{
    Q_OBJECT
public:
    explicit frmStart(QWidget *parent = nullptr);

    // The About text, its lines joined by CR LF.
    static QString aboutText();

    PictureButton *ComCrate;
    PictureButton *ComEdit;
    PictureButton *ComRun;
    PictureButton *ComHelp;
    PictureButton *ComExit;
    QWidget *Shape1;
    QLabel *LAbout;
    // Bound as the tool's SharedDialog.
    CommonDialog Dialog;

public slots:
    void Form_Load();
    void ComsMouseMove(PictureButton *button);
    void ComFlay(PictureButton *button);
    void ComCrate_Click();
    void ComEdit_Click();
    void ComRun_Click();
    void ComHelp_Click();
    void ComExit_Click();
    void LAbout_Click();
    void Form_MouseMove();
    void Form_Unload();

private:
    // The project Edit or Run acts on: one of the recent projects, listed below
    // the button, or one chosen in the open dialog; nothing when cancelled.
    std::optional<QString> chooseProject(PictureButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include "HiddenList.h"
#include "MainLayout.h"

#include <QWidget>

class ButtonBar;
class MusicBar;
class PageView;
class PictureButton;
class QCheckBox;
class QLabel;
class QListWidget;
class ReadAlong;
class StretchedImage;

// The player's main window: titles over the background picture, the page list,
// the button bar and the page view.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    // Sets the title; the shadow and the window caption follow.
    void setCaptionText(const QString &title);
    void setBackgroundColour(const QColor &colour);
    void setTitleColours(const QColor &title, const QColor &shadow, const QColor &second);

    const MainLayout &layoutTwips() const { return m_layout; }
    int AnimPhase = 0;

    StretchedImage *BKPicture;
    ButtonBar *ImageBar;
    QLabel *LabelCaptionShadow;
    QLabel *LabelCaption;
    QLabel *LabelSupervisors;
    MusicBar *MP;
    PictureButton *ComNext;
    PictureButton *ComBack;
    PictureButton *ComTalke;
    PictureButton *ComStop;
    PictureButton *ComResume;
    PictureButton *ComExit;
    PictureButton *ComMin;
    PictureButton *ComHelp;
    QListWidget *List1;
    PageView *WB;
    // The page file names, row for row with List1.
    HiddenList List2;
    QCheckBox *ComAutoRead;
    // Marks in WB the words the agent reads aloud.
    ReadAlong *readAlong;

public slots:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    void LabelCaption_Change();
    void List1_Click();
    void ComNext_Click();
    void ComBack_Click();
    void ComTalke_Click();
    void ComStop_Click();
    void ComResume_Click();
    void ComMin_Click();
    void ComExit_Click();
    void ComHelp_Click();
    void WB_DownloadBegin();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *widgetFor(MainLayout::Control control) const;
    void applyLayout();
    void runOpeningAnimation();
    void runClosingAnimation();
    void firstActivation();
    void adoptAgent();
    void tellPageUnreadable();
    QSize sizeTwips() const;

    MainLayout m_layout;
    bool m_inFirstActivation = false;
};

#pragma once

#include "HiddenList.h"
#include "MainLayout.h"
#include "PageList.h"
#include "PresenterKeys.h"

#include <QWidget>

class ButtonBar;
class ExportMenu;
class QAction;
class KioskShow;
class NarrationReading;
class NarrationTimeline;
class MusicBar;
class PageView;
class PageZoom;
class PictureButton;
class QCheckBox;
class QKeyEvent;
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

    // The unattended show: Auto Read on, each page after the agent has read
    // the last, round and round until a key or a click.
    void startKiosk();
    KioskShow *kiosk() const { return m_kiosk; }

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
    PageList *List1;
    PageView *WB;
    // The page file names, row for row with List1.
    HiddenList List2;
    QCheckBox *ComAutoRead;
    // Marks in WB the words the agent reads aloud.
    ReadAlong *readAlong;
    // Ctrl+plus, Ctrl+minus and Ctrl+0, for the whole show.
    PageZoom *zoom;
    // The page's menu entries that make the show a video or a web page.
    ExportMenu *exports;
    QAction *exportWebPage;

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
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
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
    // The Pause button shows, Resume hides.
    void showUnpaused();
    QString narrationOfPage() const;
    void narrationReady(const QByteArray &samples, const NarrationTimeline &timeline);
    void kioskPageRead(const QString &text, qint64 readingMs = -1);
    QSize sizeTwips() const;
    QList<QWidget *> tabOrder() const;
    void choosePage(int row);
    void pageRowChanged();
    void showNextKioskPage();
    bool presenterKey(QKeyEvent *event);
    bool isOnBar(const QWidget *widget) const;
    void leaveBarByMouse();
    PresenterKeys::Focus focusKind() const;

    MainLayout m_layout;
    // In twips, with the Auto Read box's words.
    QSize m_minimumSize;
    KioskShow *m_kiosk;
    NarrationReading *m_narration;
    // The page change whose narration is being made ready.
    int m_narrationPage = -1;
    QString m_narrationText;
    bool m_inFirstActivation = false;
    // Page changes so far; a wait or a reading that sees it move knows a newer
    // page has taken over.
    int m_pageChange = 0;
    bool m_pageWaitRunning = false;
    bool m_choosing = false;
    bool m_listClickQueued = false;
};

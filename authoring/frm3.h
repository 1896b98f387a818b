#pragma once

#include "HiddenList.h"
#include "NarrationSource.h"
#include "PageNarrator.h"
#include "ProjectStep.h"

#include <QList>

class ButtonBar;
class PageTable;
class PageView;
class PictureButton;
class QAudioOutput;
class QLabel;
class QLineEdit;
class QListWidget;
class QMediaPlayer;
class QProgressBar;
class QTimer;

// Wizard step 3: the ordered page list, each page a title and a file, with a
// preview of the selected page. List1 shows the titles; List2 (paths) and
// List3 (file names) are never shown and always move with it row by row, as
// does each page's narration, recorded or chosen here.
class frm3 : public ProjectStep
{
    Q_OBJECT
public:
    explicit frm3(QWidget *parent = nullptr);

    // Appends one page to the three lists, as opening a project does.
    void appendPage(const QString &title, const QString &path, const QString &fileName);

    // The selected page's row; -1 for none.
    int selectedRow() const;
    // Selects a row of List1 as a click does; -1 clears the selection.
    void selectRow(int row);

    // The pages, appended in their order; a page whose file is not a bare name
    // of the data folder is left out.
    void load(const ProjectDocument &project, const QString &dataFolder) override;
    void fill(ProjectDocument &project) const override;
    QList<NamedFile> namedFiles() const override;
    // A page's title is mended in the title box, its file in the list.
    bool showRecord(int record) override;

    NarrationSource narration(int row) const;
    // The narrations' files as the build copies them into the data folder.
    QList<NarrationSource::Copy> narrationCopies() const;
    // The row of the page whose narration is the file; -1 for none.
    int rowOfNarration(const QString &sound) const;
    PageNarrator *narrator() const { return m_narrator; }

    QLineEdit *CaptionText;
    QLineEdit *Text1;
    QListWidget *List1;
    HiddenList List2;
    HiddenList List3;
    PictureButton *ComBrowse;
    PictureButton *ComRemove;
    PictureButton *ComUp;
    PictureButton *ComDown;
    // The selected page's narration.
    QLineEdit *NarrationCaption;
    PictureButton *ComRecord;
    PictureButton *ComPlay;
    PictureButton *ComChoose;
    PictureButton *ComForget;
    QProgressBar *NarrationLevel;
    QLabel *NarrationTime;
    QLabel *NarrationNotice;
    PageView *WBView;
    ButtonBar *Shape1;
    PictureButton *ComExit;
    PictureButton *ComBack;
    PictureButton *ComNext;

public slots:
    void ComBrowse_Click();
    void ComRemove_Click();
    void ComUp_Click();
    void ComDown_Click();
    void List1_Click();
    void Text1_Change();
    void ComBack_Click();
    void ComNext_Click();
    void ComExit_Click();
    void ComRecord_Click();
    void ComPlay_Click();
    void ComChoose_Click();
    void ComForget_Click();
    // Files chosen together or dropped together, added in order as if one by one.
    void addFiles(const QStringList &paths);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    PageTable pages() const;
    void showPages(const PageTable &pages);
    // Marks each row, and the title box, whose text a project file cannot store.
    void markPages();
    void markRow(int row);
    // The narration controls as the selected page has them.
    void showNarration();
    // Gives the page of that file name the narration; with `sameSound`, only
    // while the page still has that sound as its narration.
    void setNarration(const QString &fileName, const NarrationSource &narration, bool sameSound);
    PageNarrator::Voice projectVoice() const;
    void stopPlaying();

    QList<NarrationSource> m_narrations;
    PageNarrator *m_narrator;
    QMediaPlayer *m_playback;
    QAudioOutput *m_playbackOutput;
    QTimer *m_clock;
};

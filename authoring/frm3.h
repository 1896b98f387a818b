#pragma once

#include "HiddenList.h"
#include "ProjectStep.h"

class ButtonBar;
class PageTable;
class PageView;
class PictureButton;
class QLineEdit;
class QListWidget;

// Wizard step 3: the ordered page list, each page a title and a file, with a
// preview of the selected page. List1 shows the titles; List2 (paths) and
// List3 (file names) are never shown and always move with it row by row.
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

    QLineEdit *CaptionText;
    QLineEdit *Text1;
    QListWidget *List1;
    HiddenList List2;
    HiddenList List3;
    PictureButton *ComBrowse;
    PictureButton *ComRemove;
    PictureButton *ComUp;
    PictureButton *ComDown;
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
};

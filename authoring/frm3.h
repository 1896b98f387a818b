#pragma once

#include "DesignedForm.h"

class PageView;
class QLineEdit;
class QListWidget;

// Wizard step 3: the ordered page list, each page a title and a file, with a
// preview of the selected page.
class frm3 : public DesignedForm
{
    Q_OBJECT
public:
    explicit frm3(QWidget *parent = nullptr);

    // Appends one page to the three lists, as opening a project does.
    void appendPage(const QString &title, const QString &path, const QString &fileName);

    QListWidget *List1;
    QListWidget *List2;
    QListWidget *List3;
    QLineEdit *Text1;
    PageView *WBView;
};

#include "frm3.h"

#include "PageView.h"

#include <QLineEdit>
#include <QListWidget>

frm3::frm3(QWidget *parent)
    : DesignedForm(
        QStringLiteral("frm3"), QStringLiteral("Step 3: Project Files List"), 11235, 6630, parent)
{
    List1 = new QListWidget(this);
    List2 = new QListWidget(this);
    List2->hide();
    List3 = new QListWidget(this);
    List3->hide();
    Text1 = makeTextBox(QStringLiteral("Page title"), 300, 120, 180, 5000, 315);
    WBView = new PageView(this);
    place(WBView, 5400, 600, 5700, 5300);
    centreOnScreen();
}

void frm3::appendPage(const QString &title, const QString &path, const QString &fileName)
{
    List1->addItem(title);
    List2->addItem(path);
    List3->addItem(fileName);
}

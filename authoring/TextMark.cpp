/*
 * Marks a text box or a list item with its problem and takes the mark off again. A box carries its
 * own state: the sign, found by its object name, tells whether it is marked, and a property keeps
 * its earlier tool tip.
 */
#include "TextMark.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QStyle>

namespace {

const char *const SignName = "unstorableSign";
// The tool tip the box had before it was marked, given back when the mark goes.
const char *const OwnToolTip = "ownToolTip";

const QColor WarningText(150, 0, 0);
const QColor WarningBase(255, 224, 224);

} // namespace

namespace TextMark {

void show(QLineEdit *box, const QString &problem)
{
    QAction *sign = box->findChild<QAction *>(QLatin1String(SignName));
    const bool marked = sign != nullptr;
    if (problem.isEmpty()) {
        if (!marked)
            return;
        delete sign;
        // A default palette sets no colours of its own, so the box takes the inherited ones again.
        box->setPalette(QPalette());
        box->setToolTip(box->property(OwnToolTip).toString());
        box->setAccessibleDescription(QString());
        return;
    }
    if (!marked) {
        // Saved only when the mark first appears: on a later call the tool tip already holds a
        // problem and would replace the box's own.
        box->setProperty(OwnToolTip, box->toolTip());
        sign = box->addAction(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning),
            QLineEdit::TrailingPosition);
        sign->setObjectName(QLatin1String(SignName));
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, WarningBase);
        palette.setColor(QPalette::Text, WarningText);
        box->setPalette(palette);
    }
    sign->setToolTip(problem);
    box->setToolTip(problem);
    box->setAccessibleDescription(problem);
}

void show(QListWidgetItem *item, const QString &problem)
{
    if (problem.isEmpty()) {
        item->setData(Qt::ForegroundRole, QVariant());
        item->setData(Qt::ToolTipRole, QVariant());
        return;
    }
    item->setForeground(WarningText);
    item->setToolTip(problem);
}

} // namespace TextMark

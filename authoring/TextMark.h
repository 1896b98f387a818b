#pragma once

#include <QString>

class QLineEdit;
class QListWidgetItem;

// Marks, where it is typed or listed, a text that a project file cannot store:
// a warning colour, a warning sign and a tool tip saying why. An empty problem
// takes the mark away again.
namespace TextMark {

void show(QLineEdit *box, const QString &problem);
void show(QListWidgetItem *item, const QString &problem);

} // namespace TextMark

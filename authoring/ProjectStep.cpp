#include "ProjectStep.h"

#include "DataFolder.h"

#include <QLineEdit>

void ProjectStep::placeFile(QLineEdit *box, const QString &dataFolder, const QString &name)
{
    // Only bare names: a crafted project must not make a rebuild copy files from elsewhere.
    const QString path = DataFolder::filePath(dataFolder, name);
    if (!path.isEmpty())
        box->setText(path);
}

bool ProjectStep::showWith(QWidget *control)
{
    show();
    control->setFocus();
    return true;
}

QString ProjectStep::fileRefusal(const NamedFile &) const
{
    return QString();
}

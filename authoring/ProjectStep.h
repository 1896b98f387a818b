#pragma once

#include "WizardStep.h"

#include <QList>
#include <QString>

class ProjectDocument;
class QLineEdit;

// A wizard step that holds one slice of the project in its own controls. Only
// the step puts a project's values into them and reads them back out, so the
// start window and step 4 never touch another step's controls.
class ProjectStep : public WizardStep
{
    Q_OBJECT
public:
    using WizardStep::WizardStep;

    // A file the step names: the record that keeps its name, and its full path.
    struct NamedFile
    {
        int record = 0;
        QString path;
    };

    // Places the step's records of a project opened for editing, in record
    // order; its files are taken from the project's data folder.
    virtual void load(const ProjectDocument &project, const QString &dataFolder) = 0;
    // Writes the step's records into `project`; the others stay as they are.
    virtual void fill(ProjectDocument &project) const = 0;
    // The files a build checks and copies from this step, in that order.
    virtual QList<NamedFile> namedFiles() const = 0;
    // Shows the step with the control that holds `record` focused, so the user
    // can mend it; false, and nothing shown, when the record is not this step's.
    virtual bool showRecord(int record) = 0;
    // Why the player cannot use an existing file the step names as it is meant
    // ("intro.html is not a video"); "" when it can.
    virtual QString fileRefusal(const NamedFile &file) const;

protected:
    // A box takes a file of the data folder; one the project names no file for
    // (or one outside the folder) keeps what it holds.
    static void placeFile(QLineEdit *box, const QString &dataFolder, const QString &name);
    // Shows the step and gives the control the keyboard.
    bool showWith(QWidget *control);
};

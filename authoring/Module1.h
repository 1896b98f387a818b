#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class CommonDialog;
class FileSystem;
class InstanceLock;
class QLineEdit;
class QWidget;

// The authoring tool's start-up and the objects and routines its windows share.
namespace Module1 {

// A folder path, ending in "/"; a build keeps its staging folder here.
extern QString WorkPath;
// The application folder, ending in "/": the player, the agents and the click
// sounds lie there. The tool's windows ask here, never the core helper.
QString AppFolder();

// The one file-system helper of the program.
FileSystem &FSO();
// The one file and colour dialog every window of the tool uses.
CommonDialog &SharedDialog();

enum class Start { Running, Ended };

// Runs once when the program starts. Ended: the program is to end now.
Start StartProgram(InstanceLock &instanceLock);

// Plays a sound of the application folder; flags 0 waits for its end without
// taking user input, flags 1 plays it in the background. A missing file is skipped.
void PlayWave(const QString &file, int flags = 0);

// Show the next or the previous wizard step and hide this one.
void NextStep(QWidget *window);
void PreviousStep(QWidget *window);

// A box's text never starts with a space and never ends with more than one.
void TrimSpaces(QLineEdit *box);
// Typing then replaces the whole text.
void SelectAllText(QLineEdit *box);

// Mode 0: the user pressed Exit in a step; 1: a project was just built.
void CloseWizard(int mode);

// Speaks through the agent when it is on screen; silent otherwise.
void SpeakText(const QString &text);

// Starts the player on a project, not waiting for it. The path is one argument.
bool RunPlayer(const QString &projectPath);
void setStartDetachedForTesting(
    std::function<bool(const QString &program, const QStringList &arguments)> start);

// Ends the program at once. Tests replace what ending means.
void EndProgram();
void setEndProgramForTesting(std::function<void()> end);

} // namespace Module1

#pragma once

#include "RecordValue.h"

#include <QString>
#include <QStringList>
#include <functional>

class InstanceLock;
class QWidget;
class ProjectReader;

// The player's start-up and the state its windows share.
class NarrationTimeline;

namespace Module1 {

// The application folder, ending in "/".
extern QString AppFolder;
// The project's data folder, ending in "/".
extern QString DataFolder;
// The first page shown.
extern QString WelcomePage;
// The project file shown, as it was named at start-up.
extern QString ProjectFile;

// Open from start-up until the main window's first activation.
ProjectReader &projectFile();
void closeProjectFile();

// Sizes a window that is to be maximized or full screen to the screen.
void fitToScreen(QWidget *window);

enum class Start { Running, Ended };

// Runs once when the program starts. Ended: the program is to end now.
Start StartPlayer(const QStringList &arguments, InstanceLock &instanceLock);

// Points the page view at the welcome page and shows the main window.
void ShowMainWindow();

// A record read after start-up, at the first activation. A damaged one is
// reported (once per run) and reads as empty, so the show goes on.
RecordValue readLateRecord(int record);

// Speaks the text through the agent, once any earlier speech is gone.
void SpeakText(const QString &text);
// The same for a page's recorded narration in place of the synthetic voice.
void SpeakRecording(const QByteArray &samples, const NarrationTimeline &timeline);

// Ends the program at once. Tests replace what ending means.
void EndProgram();
void setEndProgramForTesting(std::function<void()> end);

} // namespace Module1

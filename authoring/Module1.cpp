#include "Module1.h"

#include "AgentWindow.h"
#include "AppFolder.h"
#include "ClickSounds.h"
#include "CommonDialog.h"
#include "FileSystem.h"
#include "FirstPaintMark.h"
#include "Forms.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "ProgramEnd.h"
#include "Prompts.h"
#include "SoundOutputs.h"
#include "StartupTrace.h"
#include "WaitSeconds.h"
#include "frm4.h"
#include "frmStart.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>

namespace Module1 {

QString WorkPath;

namespace {

// A static inside the function is constructed on first use, so the hook does not depend on the
// order in which globals are initialised.
std::function<bool(const QString &, const QStringList &)> &startDetachedHook()
{
    static std::function<bool(const QString &, const QStringList &)> hook;
    return hook;
}

// Reads the last character of the object name, so "frm3" gives 3. A last character that is not a
// digit gives -1.
int stepNumber(const QWidget *window)
{
    const QString name = window->objectName();
    return name.isEmpty() ? 0 : name.back().digitValue();
}

} // namespace

QString AppFolder()
{
    // The one place the authoring tool reads the folder of the running program.
    return ::AppFolder::path();
}

FileSystem &FSO()
{
    static FileSystem fso;
    return fso;
}

CommonDialog &SharedDialog()
{
    return Forms::start()->Dialog;
}

Start StartProgram(InstanceLock &instanceLock)
{
    if (instanceLock.anotherInstanceRuns())
        return Start::Ended;
    if (!CheckSoundCard(Prompts::current()))
        return Start::Ended;
    StartupTrace::mark("sound checked");

    WorkPath = AppFolder();
    ClickSounds::current().preload(
        {AppFolder() + QStringLiteral("Mmove.wav"), AppFolder() + QStringLiteral("Mclick.wav")});
    FSO();
    CommonDialog &dialog = SharedDialog(); // creates the start window, hidden
    StartupTrace::mark("start window made");
    Voice(); // creates the agent window, hidden
    StartupTrace::mark("agent window made");
    dialog.CancelError = true;
    dialog.Flags = 4111;
    Forms::start();
    DoEvents();
    Forms::step3(); // made hidden now; its preview works offline from the start
    StartupTrace::mark("step 3 made");
    FirstPaintMark::watch(Forms::start(), "start window shown");
    Forms::start()->show();
    return Start::Running;
}

void PlayWave(const QString &file, int flags)
{
    if (file.isEmpty())
        return;
    // Looked up beside the program: started from a menu, the current folder is the home folder.
    const QString path = AppFolder() + file;
    if (!FileSystem::FileExists(path))
        return;
    ClickSounds::current().play(path, flags == 0);
}

void NextStep(QWidget *window)
{
    // From step 4 this asks for step 5 and gets nullptr, so the window stays as it is. Otherwise
    // the target is shown before this window is hidden, which keeps one of them on screen
    // throughout.
    QWidget *target = Forms::step(stepNumber(window) + 1);
    if (!target)
        return;
    target->show();
    window->hide();
}

void PreviousStep(QWidget *window)
{
    QWidget *target = Forms::step(stepNumber(window) - 1);
    if (!target)
        return;
    target->show();
    window->hide();
}

void TrimSpaces(QLineEdit *box)
{
    // Each change of the text comes back here, so one step at a time is enough.
    const QString text = box->text();
    if (text.startsWith(u' ')) {
        // setText() puts the caret at the end, so its place is read first and restored one to the
        // left, beside the same character as before.
        const int caret = box->cursorPosition();
        box->setText(text.mid(1));
        box->setCursorPosition(qMax(0, caret - 1));
    } else if (text.endsWith(QStringLiteral("  "))) {
        box->setText(text.chopped(1));
        box->setCursorPosition(int(box->text().size()));
    }
}

void SelectAllText(QLineEdit *box)
{
    box->setSelection(0, int(box->text().size()));
}

void CloseWizard(int mode)
{
    Prompts &prompts = Prompts::current();
    bool run = false;
    if (mode == 0) {
        if (prompts.message(QStringLiteral("Do you wish to exit?"), Prompts::Buttons::YesNo,
                Prompts::Icon::None, QStringLiteral("Exit confirm"))
            != Prompts::Answer::Yes)
            return;
    } else if (mode == 1) {
        run = prompts.message(
                  QStringLiteral("Your project was saved successfully. Do you want to run it now?"),
                  Prompts::Buttons::YesNo, Prompts::Icon::None, QStringLiteral("Done"))
            == Prompts::Answer::Yes;
    }
    // Shown or not, the agent goes: the next wizard's speech control starts from
    // its defaults, not from the voice and speed of the project just closed.
    if (AgentWindow::exists())
        AgentWindow::unload();
    Forms::start()->show();
    const QString project = Forms::stepExists(4) ? Forms::step4()->projectPath() : QString();
    for (int n = 1; n <= 3; ++n)
        Forms::unloadStep(n);
    if (run)
        RunPlayer(project);
    Forms::unloadStep(4);
}

void SpeakText(const QString &text)
{
    AgentWindow::SpeakText(text);
}

bool RunPlayer(const QString &projectPath)
{
    const QString program = AppFolder() + QStringLiteral("Orvaplay");
    if (startDetachedHook())
        return startDetachedHook()(program, {projectPath});
    return QProcess::startDetached(program, {projectPath});
}

void setStartDetachedForTesting(
    std::function<bool(const QString &program, const QStringList &arguments)> start)
{
    startDetachedHook() = std::move(start);
}

void EndProgram()
{
    ProgramEnd::now();
}

void setEndProgramForTesting(std::function<void()> end)
{
    ProgramEnd::setForTesting(std::move(end));
}

} // namespace Module1

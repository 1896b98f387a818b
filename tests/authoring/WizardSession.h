#pragma once

#include "RecordingSounds.h"
#include "ScriptedPrompts.h"

#include <QString>
#include <QStringList>
#include <memory>

// What an authoring suite needs around the real forms: scripted dialogs,
// recorded sounds, a recorded player start and program end, and a clean slate
// afterwards (every window unloaded, the agent gone).
class WizardSession
{
public:
    WizardSession();
    ~WizardSession();

    // Runs StartProgram as the tool does; false when it ended.
    bool start();

    ScriptedPrompts prompts;
    RecordingSounds sounds;
    // Each start of the player: program and arguments.
    QList<QStringList> playerStarts;
    int programEnds = 0;

private:
    QString m_lockName;
};

#pragma once

#include "RecordingSounds.h"
#include "ScriptedPrompts.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// What an authoring suite needs around the real forms: scripted dialogs,
// recorded sounds, a recorded player start and program end, settings of its
// own, and a clean slate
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

    // Where the tool keeps its recent projects meanwhile, in place of the user's settings.
    QString recentProjectsFile() const;

private:
    QString m_lockName;
    QTemporaryDir m_settings;
};

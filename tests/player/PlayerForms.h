#pragma once

#include "AgentWindow.h"
#include "FrmAgent.h"
#include "player/Forms.h"
#include "player/Module1.h"

// What the player's suites share: after each test, every window of the player
// goes, so the next test starts it afresh.
namespace PlayerForms {

inline void unloadAll()
{
    Module1::closeProjectFile();
    Forms::unloadMain();
    Forms::unloadVideo();
    Forms::unloadBackdrop();
    AgentWindow::unload();
}

} // namespace PlayerForms

#pragma once

#include <QString>

class FrmAgent;
class SpeechControl;

// The program's one agent window: created hidden on first use, destroyed by
// unloading, created afresh by the next use.
namespace AgentWindow {

FrmAgent *get();
bool exists();
void unload();

// The authoring tool's way of talking: only a visible agent speaks, and it drops
// whatever it was saying first. A hidden or missing window says nothing.
void SpeakText(const QString &text);

} // namespace AgentWindow

// The speech control of the agent window that exists now (creating the window
// when there is none). Never keep the reference past an unload.
SpeechControl &Voice();

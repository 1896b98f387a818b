#pragma once

// Must run before the QApplication is made: QtWebEngine needs shared OpenGL
// contexts, and refuses to start as root unless its sandbox is off.
namespace WebEngineSetup {
void prepare();
}

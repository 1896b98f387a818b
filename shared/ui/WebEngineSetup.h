#pragma once

// Must run before the QApplication is made: QtWebEngine needs shared OpenGL
// contexts, refuses to start as root unless its sandbox is off, and the page
// view's renderer is chosen before any page view exists.
namespace WebEngineSetup {
void prepare();
}

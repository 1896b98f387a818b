#pragma once

class QWebEnginePage;
class QWebEngineProfile;

// The web engine behind every page view of a program: one private,
// off-the-record profile for the whole run, so the engine is set up once and
// leaves nothing behind.
namespace PageEngine {

// Made on first use; it goes before the engine shuts down, after the windows.
QWebEngineProfile *profile();

// Sets the engine up and starts a page renderer now, so the first page a view
// shows loads at once; the program goes on meanwhile. The spare page goes once a
// view has shown its first page.
void warmUp();
void dropWarmUp();

// Runs the engine's pending work for a page, and nothing else: no window,
// timer or queued call of the program. A wait that must not let the program's
// events run calls it, so the page goes on loading meanwhile.
void runPendingWork(QWebEnginePage *page);

} // namespace PageEngine

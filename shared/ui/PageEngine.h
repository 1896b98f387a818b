#pragma once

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

} // namespace PageEngine

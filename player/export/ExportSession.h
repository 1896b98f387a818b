#pragma once

// What a show made into a file from the command line sets up in place of the
// player's window session: no window may show, also where a display is at
// hand, and the pages are drawn in software.
namespace ExportSession {

// Before the application object is made.
void prepare();
// After it: the program's names, as the player's session gives them.
void nameProgram();

} // namespace ExportSession

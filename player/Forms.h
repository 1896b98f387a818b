#pragma once

class frmBK;
class frmMain;
class frmVedio;

// The player's windows, created on first use and destroyed by unloading,
// so a window that is gone comes back new and empty.
namespace Forms {

frmMain *main();
frmBK *backdrop();
frmVedio *video();

bool mainExists();
bool backdropExists();
bool videoExists();

void unloadMain();
void unloadBackdrop();
void unloadVideo();
// For a window unloading itself from inside one of its own handlers.
void unloadVideoLater();

} // namespace Forms

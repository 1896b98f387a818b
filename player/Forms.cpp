/*
 * Each window lives in a file-level slot of its own, and every function here passes straight on to
 * that slot. The exists calls let a caller ask about a window without the get that would create
 * it.
 */
#include "Forms.h"

#include "FormSlot.h"
#include "frmBK.h"
#include "frmMain.h"
#include "frmVedio.h"

namespace {
FormSlot<frmMain> mainSlot;
FormSlot<frmBK> backdropSlot;
FormSlot<frmVedio> videoSlot;
} // namespace

namespace Forms {

frmMain *main()
{
    return mainSlot.get();
}
frmBK *backdrop()
{
    return backdropSlot.get();
}
frmVedio *video()
{
    return videoSlot.get();
}

bool mainExists()
{
    return mainSlot.exists();
}
bool backdropExists()
{
    return backdropSlot.exists();
}
bool videoExists()
{
    return videoSlot.exists();
}

void unloadMain()
{
    mainSlot.unload();
}
void unloadBackdrop()
{
    backdropSlot.unload();
}
void unloadVideo()
{
    videoSlot.unload();
}

void unloadVideoLater()
{
    videoSlot.unloadLater();
}

} // namespace Forms

/*
 * Keeps one slot for each window of the tool and hands the windows out by name or by step number.
 * The numbered functions map 1 to 4 onto the slots and treat other numbers as no step, so a caller
 * may ask one past either end and test the result. Creation goes through get(), so the calls that
 * merely look or unload stay clear of it.
 */
#include "Forms.h"

#include "FormSlot.h"
#include "frm1.h"
#include "frm2.h"
#include "frm3.h"
#include "frm4.h"
#include "frmStart.h"

namespace {
FormSlot<frmStart> startSlot;
FormSlot<frm1> slot1;
FormSlot<frm2> slot2;
FormSlot<frm3> slot3;
FormSlot<frm4> slot4;
} // namespace

namespace Forms {

frmStart *start()
{
    return startSlot.get();
}
frm1 *step1()
{
    return slot1.get();
}
frm2 *step2()
{
    return slot2.get();
}
frm3 *step3()
{
    return slot3.get();
}
frm4 *step4()
{
    return slot4.get();
}

WizardStep *step(int n)
{
    switch (n) {
    case 1:
        return step1();
    case 2:
        return step2();
    case 3:
        return step3();
    case 4:
        return step4();
    default:
        return nullptr;
    }
}

std::array<ProjectStep *, 3> projectSteps()
{
    return {step1(), step2(), step3()};
}

bool startExists()
{
    return startSlot.exists();
}

// Asks the slot instead of calling step(), which would create the very window being asked about.
bool stepExists(int n)
{
    switch (n) {
    case 1:
        return slot1.exists();
    case 2:
        return slot2.exists();
    case 3:
        return slot3.exists();
    case 4:
        return slot4.exists();
    default:
        return false;
    }
}

void unloadStart()
{
    startSlot.unload();
}

void unloadStep(int n)
{
    // Released rather than deleted: a step is unloaded from its own buttons' handlers.
    switch (n) {
    case 1:
        slot1.release();
        break;
    case 2:
        slot2.release();
        break;
    case 3:
        slot3.release();
        break;
    case 4:
        slot4.release();
        break;
    default:
        break;
    }
}

} // namespace Forms

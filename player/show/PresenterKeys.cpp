/*
 * Turns a key press into an action of the main window, keeping no state. The order of the tests
 * decides: Ctrl goes to the zoom keys, other modifiers are turned away, the focused control may
 * keep its own keys, and only what is left can turn, read or pause a page.
 */
#include "PresenterKeys.h"

namespace {

bool keptByFocus(int key, PresenterKeys::Focus focus)
{
    using Focus = PresenterKeys::Focus;
    const bool pressKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    switch (focus) {
    case Focus::EditableField:
        return true;
    case Focus::Button:
        return pressKey;
    // Return and Enter are not kept here, unlike on a button.
    case Focus::CheckBox:
        return key == Qt::Key_Space;
    case Focus::Slider:
        return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home
            || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // Nothing is kept in these three, so the arrows turn pages even with the list focused.
    case Focus::Window:
    case Focus::PageView:
    case Focus::PageList:
        break;
    }
    return false;
}

// Ctrl with +, - or 0, as browsers zoom; "=" is + without Shift on many layouts.
PresenterKeys::Action zoomFor(int key)
{
    using Action = PresenterKeys::Action;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return Action::ZoomIn;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return Action::ZoomOut;
    case Qt::Key_0:
        return Action::ZoomReset;
    default:
        return Action::None;
    }
}

} // namespace

PresenterKeys::Action PresenterKeys::actionFor(
    int key, Qt::KeyboardModifiers modifiers, Focus focus)
{
    // Shift is masked out because + needs it on many layouts. Standing before the focus test,
    // zooming also works from within a form field. Ctrl together with Alt does not match and ends
    // as None below.
    if ((modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::ControlModifier)
        return zoomFor(key);
    // Shortcuts with Ctrl or Alt belong to whoever has them; the keypad is the
    // same key, and Shift only spells a letter in capitals.
    const Qt::KeyboardModifiers others = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (others != Qt::NoModifier || keptByFocus(key, focus))
        return Action::None;
    // Shift stops the page-turning keys, while R and P below work with or without it.
    const bool shifted = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        return shifted ? Action::None : Action::NextPage;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return shifted ? Action::None : Action::PreviousPage;
    case Qt::Key_Home:
        return shifted ? Action::None : Action::FirstPage;
    case Qt::Key_End:
        return shifted ? Action::None : Action::LastPage;
    case Qt::Key_R:
        return Action::ReadPage;
    case Qt::Key_P:
        return Action::PauseOrResume;
    default:
        return Action::None;
    }
}

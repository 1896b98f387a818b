#pragma once

#include <Qt>

// What a key does in the main window, the keys a presentation remote sends
// among them. The focused control keeps the keys it uses itself: a form field
// of the page keeps every key, a focused button its Space and Enter, a slider
// its arrows.
class PresenterKeys
{
public:
    enum class Action {
        None,
        NextPage,
        PreviousPage,
        FirstPage,
        LastPage,
        ReadPage,
        PauseOrResume,
        ZoomIn,
        ZoomOut,
        ZoomReset
    };
    enum class Focus { Window, PageView, EditableField, Button, CheckBox, PageList, Slider };

    static Action actionFor(int key, Qt::KeyboardModifiers modifiers, Focus focus);
};

/*
 * Checks, row by row, which action PresenterKeys::actionFor() chooses for a key, its modifiers and
 * the kind of control that has the keyboard. keys_data() holds the rules as a table and keys()
 * runs once for each row, so a new rule needs only a new row. The same key stands in several rows
 * with different focus, because the focus decides whether the show or the control gets it.
 */
#include "PresenterKeys.h"

#include <QTest>

class tst_PresenterKeys : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        using A = PresenterKeys::Action;
        using F = PresenterKeys::Focus;
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<F>("focus");
        QTest::addColumn<A>("action");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // Keys are cast to int because a value streamed into a row must have exactly the type its
        // column was declared with.
        QTest::newRow("Right") << int(Qt::Key_Right) << none << F::Window << A::NextPage;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << F::PageView << A::NextPage;
        QTest::newRow("Space on the page")
            << int(Qt::Key_Space) << none << F::PageView << A::NextPage;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << F::PageView << A::PreviousPage;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << F::Window << A::PreviousPage;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << F::PageView << A::FirstPage;
        QTest::newRow("End") << int(Qt::Key_End) << none << F::PageView << A::LastPage;
        QTest::newRow("R") << int(Qt::Key_R) << none << F::PageView << A::ReadPage;
        // Shift does not matter for the letter, so R works with capitals too, while Shift+Space
        // further down is left to the page.
        QTest::newRow("R in capitals") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                       << F::Window << A::ReadPage;
        QTest::newRow("P") << int(Qt::Key_P) << none << F::Window << A::PauseOrResume;
        // Keys of the number pad arrive with KeypadModifier set, which must not count as a
        // modifier the user holds.
        QTest::newRow("keypad Page Down")
            << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::KeypadModifier) << F::Window
            << A::NextPage;
        // Left alone: the page scrolls, shortcuts stay shortcuts.
        QTest::newRow("Down scrolls") << int(Qt::Key_Down) << none << F::PageView << A::None;
        QTest::newRow("Up scrolls") << int(Qt::Key_Up) << none << F::PageView << A::None;
        QTest::newRow("Ctrl+Right")
            << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier) << F::PageView
            << A::None;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier)
                                  << F::Window << A::None;
        // Plain Space on the page is the next page, but with Shift it stays the page's own key,
        // which scrolls back in a browser.
        QTest::newRow("Shift+Space")
            << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << F::PageView
            << A::None;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << F::Window << A::None;
        // Typing in the page's own fields.
        QTest::newRow("Space in a field")
            << int(Qt::Key_Space) << none << F::EditableField << A::None;
        QTest::newRow("Right in a field")
            << int(Qt::Key_Right) << none << F::EditableField << A::None;
        // Letters, arrows and Space must all reach the field here, or the user could not type an r
        // or move the cursor in it.
        QTest::newRow("R in a field") << int(Qt::Key_R) << none << F::EditableField << A::None;
        QTest::newRow("End in a field") << int(Qt::Key_End) << none << F::EditableField << A::None;
        // A focused control keeps the keys it answers itself.
        QTest::newRow("Space presses the button")
            << int(Qt::Key_Space) << none << F::Button << A::None;
        QTest::newRow("Enter presses the button")
            << int(Qt::Key_Return) << none << F::Button << A::None;
        // A button has no use for the arrows, so they still turn pages; only Space and Enter are
        // kept for it.
        QTest::newRow("Right past a button")
            << int(Qt::Key_Right) << none << F::Button << A::NextPage;
        QTest::newRow("Space ticks the box")
            << int(Qt::Key_Space) << none << F::CheckBox << A::None;
        QTest::newRow("P past the box")
            << int(Qt::Key_P) << none << F::CheckBox << A::PauseOrResume;
        // The slider is the reverse of a button: it keeps the keys that move it and lets Space
        // through to the show.
        QTest::newRow("Right moves the slider")
            << int(Qt::Key_Right) << none << F::Slider << A::None;
        QTest::newRow("Page Down moves the slider")
            << int(Qt::Key_PageDown) << none << F::Slider << A::None;
        QTest::newRow("Space past the slider")
            << int(Qt::Key_Space) << none << F::Slider << A::NextPage;
        // The list's own Page Down would jump a screenful of rows.
        QTest::newRow("Page Down in the list")
            << int(Qt::Key_PageDown) << none << F::PageList << A::NextPage;
        // The list keeps Down for choosing rows, although it gives up Page Down.
        QTest::newRow("Down in the list") << int(Qt::Key_Down) << none << F::PageList << A::None;
        // Zoom, wherever the keyboard is, as in a browser.
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // On many keyboards plus is typed with Shift, so Ctrl counts with or without it.
        QTest::newRow("Ctrl+plus")
            << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier) << F::PageView << A::ZoomIn;
        QTest::newRow("Ctrl+= (plus unshifted)")
            << int(Qt::Key_Equal) << ctrl << F::Window << A::ZoomIn;
        QTest::newRow("Ctrl+keypad plus")
            << int(Qt::Key_Plus) << (ctrl | Qt::KeypadModifier) << F::Button << A::ZoomIn;
        QTest::newRow("Ctrl+minus") << int(Qt::Key_Minus) << ctrl << F::PageList << A::ZoomOut;
        // Zoom works even in an editable field, where the unmodified keys above all give None.
        QTest::newRow("Ctrl+0") << int(Qt::Key_0) << ctrl << F::EditableField << A::ZoomReset;
        QTest::newRow("plus alone") << int(Qt::Key_Plus) << none << F::Window << A::None;
        // Alt added to Ctrl makes another shortcut, so the zoom does not answer.
        QTest::newRow("Ctrl+Alt+0")
            << int(Qt::Key_0) << (ctrl | Qt::AltModifier) << F::Window << A::None;
    }

    // The choice depends on the three arguments alone, so no window, focus or event is needed to
    // test it.
    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(PresenterKeys::Focus, focus);
        QFETCH(PresenterKeys::Action, action);
        QCOMPARE(PresenterKeys::actionFor(key, modifiers, focus), action);
    }
};

// Runs without creating an application object, which is enough because no widget or event loop is
// used.
QTEST_APPLESS_MAIN(tst_PresenterKeys)
#include "tst_presenterkeys.moc"

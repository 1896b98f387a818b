/*
 * Turns the player's layout and key table into data for the web page, so that both follow the same
 * source. css() resizes a copy of the layout and writes its distances as custom properties,
 * changing twips to pixels on the way. keys() asks PresenterKeys about each combination of focus,
 * modifiers and key it lists, and records those that have an action on the page. Nothing is kept
 * between calls.
 */
#include "WebLayout.h"

#include "MainLayout.h"
#include "PresenterKeys.h"
#include "Twips.h"

#include <QJsonObject>
#include <QStringList>

#include <utility>

namespace {

// A CSS length with at most two decimals: 12.50 becomes "12.5px" and 100.00 becomes "100px". The
// fixed two decimals matter, since the trimming of zeros then stops at the point and cannot eat
// into the whole number.
QString px(double pixels)
{
    QString number = QString::number(pixels, 'f', 2);
    while (number.endsWith(u'0'))
        number.chop(1);
    if (number.endsWith(u'.'))
        number.chop(1);
    return number + QStringLiteral("px");
}

QString fromTwips(int twips)
{
    // Divided as a double, since whole-number division would lose the fraction px() keeps.
    return px(twips / double(Twips::PerPixel));
}

} // namespace

QByteArray WebLayout::css(const MainLayout &designed, const QSize &agent)
{
    using L = MainLayout;
    // The rules of a resize at a full screen's width give the distances the
    // player keeps from the middle and from the right edge.
    MainLayout laid = designed;
    // In twips, like all the layout's numbers; also used below to measure from the right edge.
    const int w = 15360;
    laid.resize(w, 11520);
    const QRect caption = laid[L::LabelCaption];
    // Offsets are differences between two controls, so the page can move them together. QRect's
    // right() is the last unit inside, left + width - 1, hence the "- 1" in the gaps: a button at
    // 1000 that is 500 wide has right() 1499, and a neighbour at 1560 leaves 1560 - 1499 - 1 = 60.
    // The agent's size is in pixels already and is only scaled: 200 wide gives 110px.
    const QList<std::pair<const char *, QString>> properties {
        {"caption-left", fromTwips(caption.left())},
        {"caption-top", fromTwips(caption.top())},
        {"caption-height", fromTwips(caption.height())},
        {"shadow-offset", fromTwips(laid[L::LabelCaptionShadow].left() - caption.left())},
        {"second-offset", fromTwips(laid[L::LabelSupervisors].top() - caption.top())},
        {"list-left", fromTwips(laid[L::List1].left())},
        {"list-top", fromTwips(laid[L::List1].top())},
        {"list-height", fromTwips(laid[L::List1].height())},
        {"bar-top", fromTwips(laid[L::ImageBar].top())},
        {"bar-height", fromTwips(laid[L::ImageBar].height())},
        {"talk-left", fromTwips(laid[L::ComTalke].left())},
        {"talk-width", fromTwips(laid[L::ComTalke].width())},
        {"autoread-left", fromTwips(laid[L::ComAutoRead].left())},
        {"stop-left", fromTwips(laid[L::ComStop].left())},
        {"stop-width", fromTwips(laid[L::ComStop].width())},
        {"back-width", fromTwips(laid[L::ComBack].width())},
        {"back-gap", fromTwips(laid[L::ComNext].left() - laid[L::ComBack].right() - 1)},
        {"next-width", fromTwips(laid[L::ComNext].width())},
        {"music-width", fromTwips(laid[L::MP].width())},
        {"music-right", fromTwips(w - laid[L::ComExit].right() - 1)},
        {"page-top", fromTwips(laid[L::WB].top())},
        // The page view stops 100 twips above the bottom edge.
        {"page-bottom", fromTwips(100)},
        // The agent sits where the player adopts it: left -200, top -250 twips.
        {"agent-left", fromTwips(-200)},
        {"agent-top", fromTwips(-250)},
        {"agent-narrow-width", px(agent.width() * NarrowAgentScale)},
        {"agent-narrow-height", px(agent.height() * NarrowAgentScale)},
        {"agent-narrow-scale", QString::number(NarrowAgentScale)},
    };
    QString css
        = QStringLiteral("/* The player's window, in pixels of its designed layout. */\n:root {\n");
    // Each pair becomes a line such as "--agent-narrow-scale: 0.55;", in the order of the list.
    for (const auto &[name, value] : properties)
        css += QStringLiteral("    --%1: %2;\n").arg(QLatin1String(name), value);
    css += QStringLiteral("}\n");
    return css.toUtf8();
}

// The layout's minimum width is in twips; the result is in pixels.
int WebLayout::narrowBelow(const MainLayout &layout)
{
    return Twips::toPixels(layout.minimumSize().width());
}

QJsonObject WebLayout::keys()
{
    using Focus = PresenterKeys::Focus;
    using Action = PresenterKeys::Action;
    // The names become the outer keys of the table. The player's Focus::PageList is not asked
    // about, so it gets no entry.
    const QList<std::pair<const char *, Focus>> focuses {{"window", Focus::Window},
        {"page", Focus::PageView}, {"field", Focus::EditableField}, {"button", Focus::Button},
        {"checkbox", Focus::CheckBox}, {"slider", Focus::Slider}};
    // "Enter" asks about Qt's Key_Return, the main key; Qt has a separate Key_Enter for the
    // keypad.
    const QList<std::pair<const char *, int>> keys {{"Right", Qt::Key_Right},
        {"Left", Qt::Key_Left}, {"PageDown", Qt::Key_PageDown}, {"PageUp", Qt::Key_PageUp},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"Space", Qt::Key_Space},
        {"Enter", Qt::Key_Return}, {"R", Qt::Key_R}, {"P", Qt::Key_P}};
    // In the order the page spells them.
    const QList<std::pair<const char *, Qt::KeyboardModifier>> modifiers {
        {"Ctrl+", Qt::ControlModifier}, {"Alt+", Qt::AltModifier}, {"Meta+", Qt::MetaModifier},
        {"Shift+", Qt::ShiftModifier}};
    // Gives the action's name in the table, or null for an action the page leaves out. With no
    // default case, a compiler can warn when a new Action is not handled here.
    const auto name = [](Action a) -> const char * {
        switch (a) {
        case Action::NextPage:
            return "next";
        case Action::PreviousPage:
            return "back";
        case Action::FirstPage:
            return "first";
        case Action::LastPage:
            return "last";
        case Action::ReadPage:
            return "read";
        case Action::PauseOrResume:
            return "pauseOrResume";
        // A browser zooms a page itself.
        case Action::ZoomIn:
        case Action::ZoomOut:
        case Action::ZoomReset:
        case Action::None:
            break;
        }
        return nullptr;
    };
    QJsonObject table;
    for (const auto &[focusName, focus] : focuses) {
        QJsonObject actions;
        // Each of the four low bits stands for one modifier, so 0 to 15 covers all combinations: 0
        // is the bare key, and 9 (1 + 8) gives "Ctrl+Shift+". Another modifier would need both
        // this bound and the inner one raised.
        for (int combination = 0; combination < 16; ++combination) {
            QString prefix;
            Qt::KeyboardModifiers held;
            for (int m = 0; m < 4; ++m) {
                if (combination & (1 << m)) {
                    prefix += QLatin1String(modifiers[m].first);
                    held |= modifiers[m].second;
                }
            }
            for (const auto &[keyName, key] : keys) {
                // The player's own table decides; a combination without a named action is left out
                // rather than stored empty.
                if (const char *action = name(PresenterKeys::actionFor(key, held, focus)))
                    actions[prefix + QLatin1String(keyName)] = QLatin1String(action);
            }
        }
        // Stored even when no key acts in this focus, so each name listed above is found in the
        // table.
        table[QLatin1String(focusName)] = actions;
    }
    return table;
}

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QSize>

class MainLayout;

// The player's window as the web page lays it out: the designed places of the
// titles, the list, the bar and its buttons and the page view, as CSS custom
// properties in pixels, from the player's own layout; the width below which
// the bar no longer fits and the page rearranges for a phone; and what the
// presenter keys do, from the player's own table.
class WebLayout
{
public:
    // The agent is drawn this much smaller on a phone.
    static constexpr double NarrowAgentScale = 0.55;

    // layout: as the player's window makes it (Auto Read's words measured);
    // agent: the agent's size, empty when the show has none.
    static QByteArray css(const MainLayout &layout, const QSize &agent);
    static int narrowBelow(const MainLayout &layout);

    // {focus kind: {"Shift+Right": action, ...}} for every key the player acts
    // on; focus kinds are window, page, field, button, checkbox and slider.
    static QJsonObject keys();
};

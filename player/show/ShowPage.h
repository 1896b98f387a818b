#pragma once

#include <QString>

// One page of a show as it is played from the start: the welcome page first,
// then the project's pages in list order.
struct ShowPage
{
    // The page list's entry; "" for the welcome page, which has none.
    QString title;
    // The file as the project names it: the page list's entry's, or the
    // welcome page's record; "" for the player's own welcome page.
    QString fileName;
    // The absolute path of the file the page view shows.
    QString path;
    // Its row in the page list; -1 for the welcome page (nothing is marked).
    int row = -1;

    bool isWelcome() const { return row < 0; }
};

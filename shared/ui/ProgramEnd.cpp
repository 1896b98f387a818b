/*
 * Hides the top-level windows and tells the event loop to leave with status 0, unless a
 * replacement function has been set.
 */
#include "ProgramEnd.h"

#include <QApplication>
#include <QWidget>

namespace {
std::function<void()> &hook()
{
    static std::function<void()> end;
    return end;
}
} // namespace

namespace ProgramEnd {

void now()
{
    if (hook()) {
        hook()();
        return;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

void setForTesting(std::function<void()> end)
{
    // An empty function brings back the real ending.
    hook() = std::move(end);
}

} // namespace ProgramEnd

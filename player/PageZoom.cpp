/*
 * Keeps one zoom factor for the whole show and puts it on the view after each load. apply() moves
 * the factor along a fixed ladder of steps, and keep() restores it when a loaded document has left
 * the view at another zoom.
 */
#include "PageZoom.h"

#include <QWebEngineView>

#include <array>
#include <cmath>

namespace {
constexpr std::array<double, 15> Steps {
    0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
}

PageZoom::PageZoom(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
{
    // A new document may come with the engine's own zoom; the show's stays.
    connect(view, &QWebEngineView::loadFinished, this, &PageZoom::keep);
}

double PageZoom::stepFrom(double factor, bool up)
{
    // A factor between steps first snaps to the nearest one and moves from there: 1.2 is nearest
    // to 1.25, so up gives 1.5 and down gives 1.1. At the ends the step stays, 3.0 up being 3.0.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < Steps.size(); ++i) {
        if (std::abs(Steps[i] - factor) < std::abs(Steps[nearest] - factor))
            nearest = i;
    }
    if (up)
        return Steps[std::min(nearest + 1, Steps.size() - 1)];
    return Steps[nearest == 0 ? 0 : nearest - 1];
}

void PageZoom::apply(PresenterKeys::Action action)
{
    using Action = PresenterKeys::Action;
    switch (action) {
    case Action::ZoomIn:
        m_factor = stepFrom(m_factor, true);
        break;
    case Action::ZoomOut:
        m_factor = stepFrom(m_factor, false);
        break;
    case Action::ZoomReset:
        m_factor = 1.0;
        break;
    default:
        return;
    }
    m_view->setZoomFactor(m_factor);
}

double PageZoom::factor() const
{
    return m_factor;
}

void PageZoom::keep()
{
    if (!qFuzzyCompare(m_view->zoomFactor(), m_factor))
        m_view->setZoomFactor(m_factor);
}

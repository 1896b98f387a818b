#pragma once

#include "PresenterKeys.h"

#include <QObject>

class QWebEngineView;

// The page view's zoom, chosen with Ctrl+plus, Ctrl+minus and Ctrl+0 in the
// steps browsers take; it stays for every page of the show.
class PageZoom : public QObject
{
    Q_OBJECT
public:
    explicit PageZoom(QWebEngineView *view);

    // A zoom action of PresenterKeys; others do nothing.
    void apply(PresenterKeys::Action action);
    double factor() const;

    // The step after (up) or before the one nearest to a factor.
    static double stepFrom(double factor, bool up);

private:
    void keep();

    QWebEngineView *m_view;
    double m_factor = 1.0;
};

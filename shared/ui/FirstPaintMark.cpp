#include "FirstPaintMark.h"

#include "StartupTrace.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Some widgets (a web view) are never painted themselves, and Qt makes their
// window afresh as they show; for them the window's exposure, looked for every
// millisecond, marks the moment.
class PaintWatcher : public QTimer
{
public:
    PaintWatcher(QWidget *widget, const char *what)
        : QTimer(widget)
        , m_what(what)
    {
        widget->installEventFilter(this);
        connect(this, &QTimer::timeout, this, [this, widget] {
            if (widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed())
                done();
        });
        start(1);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            done();
        return false;
    }

private:
    void done()
    {
        if (m_done)
            return;
        m_done = true;
        stop();
        StartupTrace::mark(m_what);
        deleteLater();
    }

    const char *m_what;
    bool m_done = false;
};

} // namespace

namespace FirstPaintMark {

void watch(QWidget *widget, const char *what)
{
    if (StartupTrace::enabled())
        new PaintWatcher(widget, what);
}

} // namespace FirstPaintMark

/*
 * Keeps one window for local pages and reuses it while it exists: showPage() makes it if needed,
 * loads the file and brings it to the front. Closing the window deletes it, which empties the
 * guarded pointer, so current() then gives null and the next showPage() builds a new one. The
 * title follows the view's title and address signals.
 */
#include "PageWindow.h"

#include "Artwork.h"
#include "ButtonBar.h"
#include "PageView.h"
#include "PictureButton.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QPointer<PageWindow> &theWindow()
{
    static QPointer<PageWindow> window;
    return window;
}
} // namespace

PageWindow::PageWindow()
{
    setObjectName(QStringLiteral("PageWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new PageView(this);
    m_view->setOffline(true);
    m_view->setAccessibleName(tr("Page"));

    auto *bar = new ButtonBar(this);
    m_close = new PictureButton(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    m_close->setFace(Artwork::icon(Artwork::Glyph::Exit));
    m_close->setText(tr("Close"));
    m_close->setToolTip(tr("Close"));
    m_close->setCursor(Artwork::pointer());
    m_close->setFixedSize(100, 28);
    row->addStretch();
    row->addWidget(m_close);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    column->addWidget(bar);

    connect(m_close, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_view, &QWebEngineView::titleChanged, this, &PageWindow::showTitle);
    connect(m_view, &QWebEngineView::urlChanged, this, &PageWindow::showTitle);

    QSize size(960, 720);
    // Leaves some of the desktop free on a small screen: with 1000 by 700 available, the limit is
    // 900 by 630 and the window takes that size instead of 960 by 720.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

PageWindow *PageWindow::showPage(const QString &path)
{
    // A reference, so the assignment below fills the shared pointer that current() reads, not a
    // copy.
    QPointer<PageWindow> &window = theWindow();
    if (!window)
        window = new PageWindow;
    // Straight to the engine: a page view's check for a stuck renderer would
    // replace the page while the first one is still being set up.
    window->m_view->setUrl(QUrl::fromLocalFile(path));
    window->showTitle();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

PageWindow *PageWindow::current()
{
    return theWindow();
}

void PageWindow::showTitle()
{
    QString page = m_view->title();
    // Until the page has its own title, the engine offers its address.
    if (page.isEmpty() || page.startsWith(QStringLiteral("file:")))
        page = QFileInfo(m_view->url().toLocalFile()).fileName();
    // For help.html without a title of its own, a program named Demo gives "help.html - Demo";
    // with no program name the page's name stands alone.
    const QString program = QApplication::applicationName();
    setWindowTitle(program.isEmpty() ? page : page + QStringLiteral(" - ") + program);
}

// Escape with a modifier such as Shift does not close the window; it goes to the base class like
// other keys.
void PageWindow::keyPressEvent(QKeyEvent *event)
{
    // A key the page leaves alone: Escape closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "PageView.h"

#include "OfflineInterceptor.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

// Every new document of the main frame passes here first, whether navigated to
// or reached by a link; loadStarted alone misses loads that begin while another
// is still under way.
class WatchedPage : public QWebEnginePage
{
public:
    WatchedPage(QWebEngineProfile *profile, PageView *view)
        : QWebEnginePage(profile, view)
        , m_view(view)
    { }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame) {
            m_view->m_loading = true;
            QMetaObject::invokeMethod(m_view, &PageView::downloadBegin, Qt::QueuedConnection);
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    PageView *m_view;
};

PageView::PageView(QWidget *parent)
    : QWebEngineView(parent)
    , m_profile(new QWebEngineProfile(this))
    , m_interceptor(new OfflineInterceptor(this))
{
    m_profile->setUrlRequestInterceptor(m_interceptor);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    auto *page = new WatchedPage(m_profile, this);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, true);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadFinished, this, [this] { m_loading = false; });
}

PageView::~PageView()
{
    // The page must go before the profile it was made with.
    delete page();
}

void PageView::setOffline(bool offline)
{
    m_interceptor->setOffline(offline);
}

bool PageView::isOffline() const
{
    return m_interceptor->isOffline();
}

void PageView::setAllowedFolders(const QStringList &folders)
{
    m_interceptor->setAllowedFolders(folders);
}

QStringList PageView::allowedFolders() const
{
    return m_interceptor->allowedFolders();
}

void PageView::navigate(const QString &path)
{
    m_loading = true; // the engine hears of the navigation only later
    if (path.isEmpty())
        setUrl(QUrl(QStringLiteral("about:blank")));
    else
        setUrl(QUrl::fromLocalFile(
            QFileInfo(path).absoluteFilePath())); // the engine knows no current folder
}

QString PageView::plainText(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // A page still loading has no text yet: wait for it first.
    if (m_loading) {
        QEventLoop wait;
        connect(this, &QWebEngineView::loadFinished, &wait, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    const int left = int(qMax<qint64>(timeoutMs - clock.elapsed(), 100));

    QString text;
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    bool answered = false;
    page()->toPlainText([&text, &answered, guard](const QString &result) {
        if (!guard)
            return; // the wait timed out and is gone
        text = result;
        answered = true;
        guard->quit();
    });
    if (!answered) {
        QTimer::singleShot(left, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return answered ? text : QString();
}

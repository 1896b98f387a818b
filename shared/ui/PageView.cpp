#include "PageView.h"

#include "OfflineInterceptor.h"
#include "PageEngine.h"
#include "StopRequest.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// Fits picture and text files to the view (PageFitting.js).
QWebEngineScript fittingScript()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/orvanta/PageFitting.js"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    QWebEngineScript script;
    script.setName(QStringLiteral("orvanta-page-fitting"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace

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

    void javaScriptAlert(const QUrl &origin, const QString &text) override
    {
        if (!m_view->answersDialogs())
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override
    {
        return !m_view->answersDialogs() && QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(
        const QUrl &origin, const QString &text, const QString &value, QString *result) override
    {
        return !m_view->answersDialogs()
            && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }

private:
    PageView *m_view;
};

namespace {

int loadWait = 90000;

} // namespace

int PageView::loadWaitMs()
{
    return loadWait;
}

void PageView::setLoadWaitMs(int ms)
{
    loadWait = ms;
}

PageView::PageView(QWidget *parent)
    : QWebEngineView(parent)
    , m_interceptor(new OfflineInterceptor(this))
{
    setPage(makePage());
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadFinished, this, [this] { m_loading = false; });
    // A renderer started ahead for the first page has served its turn.
    connect(this, &QWebEngineView::loadFinished, this, &PageEngine::dropWarmUp,
        Qt::SingleShotConnection);
}

PageView::~PageView()
{
    // Pages must go before the interceptor they ask, also those replaced a
    // moment ago and not yet deleted.
    qDeleteAll(findChildren<QWebEnginePage *>(QString(), Qt::FindDirectChildrenOnly));
}

QWebEnginePage *PageView::makePage()
{
    auto *page = new WatchedPage(PageEngine::profile(), this);
    // The page's own: the views of a program share the profile, not their offline switch.
    page->setUrlRequestInterceptor(m_interceptor);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, true);
    page->scripts().insert(fittingScript());
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status) {
            if (status == QWebEnginePage::NormalTerminationStatus)
                return;
            m_rendererLost = true;
            m_loading = false;
        });
    return page;
}

void PageView::replacePage()
{
    // All local pages of a profile share one renderer; a page of its own gets a
    // fresh one. Deleting the old page ends its renderer; later, as we may be
    // inside one of its own calls.
    QWebEnginePage *old = page();
    m_rendererLost = false;
    m_loading = false;
    setPage(makePage());
    old->disconnect(this);
    old->deleteLater();
}

bool PageView::rendererAnswers()
{
    if (m_rendererLost)
        return false;
    if (page()->url().isEmpty())
        return true; // nothing shown yet: no renderer to ask
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    bool answered = false;
    page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
        [&answered, guard](const QVariant &) {
            if (!guard)
                return;
            answered = true;
            guard->quit();
        });
    if (!answered) {
        QTimer::singleShot(AnswerWaitMs, &loop, &QEventLoop::quit);
        if (StopRequest::endsOnStop(loop))
            loop.exec();
    }
    return answered;
}

void PageView::recoverLostRenderer()
{
    if (!m_rendererLost)
        return;
    const QUrl shown = page()->url();
    replacePage();
    if (!shown.isEmpty())
        setUrlLoading(shown);
}

void PageView::setUrlLoading(const QUrl &url)
{
    m_loading = true; // the engine hears of the navigation only later
    setUrl(url);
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
    const quint64 navigation = ++m_navigations;
    if (!rendererAnswers())
        replacePage();
    // Events ran while the renderer was asked; a page asked for meanwhile wins.
    if (navigation != m_navigations)
        return;
    // The engine knows no current folder.
    setUrlLoading(path.isEmpty() ? QUrl(QStringLiteral("about:blank"))
                                 : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool PageView::waitForLoad()
{
    if (!m_loading)
        return true;
    QEventLoop wait;
    connect(this, &QWebEngineView::loadFinished, &wait, &QEventLoop::quit);
    connect(page(), &QWebEnginePage::renderProcessTerminated, &wait, &QEventLoop::quit);
    QTimer::singleShot(loadWaitMs(), &wait, &QEventLoop::quit);
    if (StopRequest::endsOnStop(wait))
        wait.exec();
    return !m_rendererLost;
}

QString PageView::plainText(bool *ok)
{
    recoverLostRenderer();
    // A page still loading has no text yet: wait for it first.
    bool answered = waitForLoad() && !m_rendererLost;
    QString text;
    if (answered) {
        answered = false;
        QEventLoop loop;
        QPointer<QEventLoop> guard(&loop);
        page()->toPlainText([&text, &answered, guard](const QString &result) {
            if (!guard)
                return; // the wait timed out and is gone
            text = result;
            answered = true;
            guard->quit();
        });
        if (!answered) {
            connect(page(), &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
            QTimer::singleShot(TextWaitMs, &loop, &QEventLoop::quit);
            if (StopRequest::endsOnStop(loop))
                loop.exec();
        }
    }
    if (ok)
        *ok = answered;
    return answered ? text : QString();
}

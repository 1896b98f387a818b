#include "PageEngine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

QWebEngineProfile *theProfile = nullptr;
QPointer<QWebEnginePage> spare;

void release()
{
    delete spare.data();
    delete theProfile;
    theProfile = nullptr;
}

} // namespace

namespace PageEngine {

QWebEngineProfile *profile()
{
    if (!theProfile) {
        theProfile = new QWebEngineProfile;
        theProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        // Added after the engine's own clean-up, so it runs before it.
        qAddPostRoutine(release);
    }
    return theProfile;
}

void warmUp()
{
    if (spare)
        return;
    spare = new QWebEnginePage(profile());
    spare->setUrl(QUrl(QStringLiteral("about:blank")));
}

void dropWarmUp()
{
    if (spare)
        spare->deleteLater();
}

void runPendingWork(QWebEnginePage *page)
{
    // The engine asks for its work by posting timer events to its scheduler (Qt
    // posts no timer events of its own), and the page tells of its loading
    // through calls queued to itself; the view's own queued calls wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::Timer);
    if (page)
        QCoreApplication::sendPostedEvents(page, QEvent::MetaCall);
}

} // namespace PageEngine

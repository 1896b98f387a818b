#include "PageEngine.h"

#include <QCoreApplication>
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

} // namespace PageEngine

/*
 * Judges each request of a page: a local file by the allowed folders alone, whether offline or
 * not, and any other address by the offline switch and then its scheme.
 */
#include "OfflineInterceptor.h"

#include <QMutexLocker>

bool OfflineInterceptor::isLocalScheme(const QString &scheme)
{
    static const QStringList local = {QStringLiteral("file"), QStringLiteral("qrc"),
        QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("blob")};
    return local.contains(scheme.toLower());
}

void OfflineInterceptor::setAllowedFolders(const QStringList &folders)
{
    // Built before the lock is taken, so a request being judged on another thread waits only for
    // the move.
    AllowedFolders allowed(folders);
    QMutexLocker lock(&m_mutex);
    m_folders = std::move(allowed);
}

QStringList OfflineInterceptor::allowedFolders() const
{
    QMutexLocker lock(&m_mutex);
    return m_folders.folders();
}

bool OfflineInterceptor::allows(const QUrl &url) const
{
    if (url.isLocalFile()) {
        QMutexLocker lock(&m_mutex);
        return m_folders.allows(url.toLocalFile());
    }
    return !m_offline || isLocalScheme(url.scheme());
}

void OfflineInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allows(info.requestUrl()))
        info.block(true);
}

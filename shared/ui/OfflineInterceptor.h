#pragma once

#include "AllowedFolders.h"

#include <QMutex>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>

// Refuses every request that would leave the computer while offline is on:
// pages come from local files, nothing is fetched from a network. Local files
// are read only from the allowed folders, so a page cannot show others.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setOffline(bool offline) { m_offline = offline; }
    bool isOffline() const { return m_offline; }

    // No folders: any regular file may be read.
    void setAllowedFolders(const QStringList &folders);
    QStringList allowedFolders() const;

    static bool isLocalScheme(const QString &scheme);

    // Whether a request for url may go ahead.
    bool allows(const QUrl &url) const;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    std::atomic<bool> m_offline {false};
    mutable QMutex m_mutex; // the engine may ask from another thread
    AllowedFolders m_folders;
};

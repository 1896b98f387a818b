#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Refuses every request that would leave the computer while offline is on:
// pages come from local files, nothing is fetched from a network.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setOffline(bool offline) { m_offline = offline; }
    bool isOffline() const { return m_offline; }

    static bool isLocalScheme(const QString &scheme);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    bool m_offline = false;
};

#include "OfflineInterceptor.h"

bool OfflineInterceptor::isLocalScheme(const QString &scheme)
{
    static const QStringList local = {QStringLiteral("file"), QStringLiteral("qrc"),
        QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("blob")};
    return local.contains(scheme.toLower());
}

void OfflineInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (m_offline && !isLocalScheme(info.requestUrl().scheme()))
        info.block(true);
}

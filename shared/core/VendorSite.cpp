/*
 * Supplies the site address and support address fixed at build time, falling back on a local
 * folder URL.
 */
#include "VendorSite.h"

#include "AppFolder.h"

#include <QUrl>

namespace VendorSite {

QString address()
{
    QString site = QStringLiteral(ORVANTA_VENDOR_SITE);
    if (site.isEmpty())
        site = QUrl::fromLocalFile(AppFolder::path() + QStringLiteral("site")).toString();
    // Page paths begin with a slash of their own.
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

QString supportEmail()
{
    return QStringLiteral(ORVANTA_SUPPORT_EMAIL);
}

} // namespace VendorSite

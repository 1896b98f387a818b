#pragma once

#include <QString>

// The maker's web site and support address, set when building. Without a site
// the pages shipped in the application folder stand in, so Help works offline.
namespace VendorSite {

QString address();
QString supportEmail();

inline QString helpPage()
{
    return address() + QStringLiteral("/software/orvanta/help.htm");
}
inline QString agentsPage()
{
    return address() + QStringLiteral("/software/orvanta/agents.htm");
}
inline QString homePage()
{
    return address() + QStringLiteral("/index.html");
}

} // namespace VendorSite

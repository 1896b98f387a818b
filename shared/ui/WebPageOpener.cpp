#include "WebPageOpener.h"

#include "Prompts.h"
#include "VendorSite.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

void WebPageOpener::open(const QString &address, Prompts &prompts)
{
    // The address is one argument: no shell ever sees it.
    if (startDetached(QStringLiteral("xdg-open"), {address}))
        return;
    if (openWithDesktop(address))
        return;
    prompts.message(failureMessage(address), Prompts::Buttons::Ok, Prompts::Icon::Information);
}

QString WebPageOpener::failureMessage(const QString &address)
{
    return QStringList {
        QStringLiteral("The program can not open this page"),
        QString(),
        address,
        QString(),
        QStringLiteral("Please Check Your Internet Connection.. Then Try Again"),
        QStringLiteral("((For more informaion: ") + VendorSite::supportEmail()
            + QStringLiteral("))"),
    }
        .join(u'\r');
}

bool WebPageOpener::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool WebPageOpener::openWithDesktop(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void OpenWebPage(const QString &address)
{
    WebPageOpener opener;
    opener.open(address, Prompts::current());
}

/*
 * Opens a page by trying one route after another, where each route's bool tells whether the next
 * is needed. The routes are virtual while their order is fixed in one place, so a subclass can
 * replace a route but not the sequence.
 */
#include "WebPageOpener.h"

#include "PageWindow.h"
#include "Prompts.h"
#include "VendorSite.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void WebPageOpener::open(const QString &address, Prompts &prompts)
{
    // The address is one argument: no shell ever sees it.
    if (startDetached(QStringLiteral("xdg-open"), {address}))
        return;
    if (openWithDesktop(address))
        return;
    // With no desktop opener the program shows its own local pages itself;
    // only an outside site needs a browser.
    const QString page = localPage(address);
    if (!page.isEmpty() && showInOwnWindow(page))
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

QString WebPageOpener::localPage(const QString &address)
{
    const QUrl url(address);
    // A relative name such as page.html is neither a file: address nor a full path, so it leaves
    // the path empty and names no local page.
    const QString path = url.isLocalFile() ? url.toLocalFile()
        : address.startsWith(u'/')         ? address
                                           : QString();
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() ? file.absoluteFilePath() : QString();
}

bool WebPageOpener::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool WebPageOpener::openWithDesktop(const QString &address)
{
    // fromUserInput also accepts an address typed without a scheme, which it completes.
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool WebPageOpener::showInOwnWindow(const QString &path)
{
    PageWindow::showPage(path);
    return true;
}

void OpenWebPage(const QString &address)
{
    WebPageOpener opener;
    // Needs a Prompts to be installed already, as current() asserts one.
    opener.open(address, Prompts::current());
}

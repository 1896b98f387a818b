#pragma once

#include <QString>
#include <QStringList>

class Prompts;

// Shows an address in the desktop's browser: first xdg-open, then Qt's own
// desktop services; a local page that neither opens is shown in the program's
// own page window; anything else gets a message. Never fails to its caller.
class WebPageOpener
{
public:
    virtual ~WebPageOpener() = default;

    void open(const QString &address, Prompts &prompts);

    // The message shown when both ways fail; its lines are joined by carriage returns.
    static QString failureMessage(const QString &address);
    // The file a file: address or a full path names, when it exists; else empty.
    static QString localPage(const QString &address);

protected:
    // The seams tests replace.
    virtual bool startDetached(const QString &program, const QStringList &arguments);
    virtual bool openWithDesktop(const QString &address);
    virtual bool showInOwnWindow(const QString &path);
};

// The routine both programs call.
void OpenWebPage(const QString &address);

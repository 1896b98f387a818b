#pragma once

#include <QString>
#include <QStringList>

class Prompts;

// Shows an address in the desktop's browser: first xdg-open, then Qt's own
// desktop services, and a message when neither works. Never fails to its caller.
class WebPageOpener
{
public:
    virtual ~WebPageOpener() = default;

    void open(const QString &address, Prompts &prompts);

    // The message shown when both ways fail; its lines are joined by carriage returns.
    static QString failureMessage(const QString &address);

protected:
    // The seams tests replace.
    virtual bool startDetached(const QString &program, const QStringList &arguments);
    virtual bool openWithDesktop(const QString &address);
};

// The routine both programs call.
void OpenWebPage(const QString &address);

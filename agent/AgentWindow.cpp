#include "AgentWindow.h"

#include "FrmAgent.h"
#include "SpeechControl.h"

#include <QPointer>

namespace {

QPointer<FrmAgent> &instance()
{
    static QPointer<FrmAgent> window;
    return window;
}

} // namespace

namespace AgentWindow {

FrmAgent *get()
{
    if (!instance())
        instance() = new FrmAgent;
    return instance();
}

bool exists()
{
    return !instance().isNull();
}

void unload()
{
    delete instance().data();
}

void SpeakText(const QString &text)
{
    // Its own visibility: an agent adopted by a minimised host still counts as shown.
    if (!exists() || get()->isHidden())
        return;
    get()->Mouth->reset();
    get()->Mouth->speak(text);
}

} // namespace AgentWindow

SpeechControl &Voice()
{
    return *AgentWindow::get()->Mouth;
}

#include "FrmAgent.h"

#include "SpeechControl.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

FrmAgent::FrmAgent(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
    , Mouth(new SpeechControl(this))
{
    // Parked past the screen's right edge until a host places it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width(), 0);
}

bool FrmAgent::LoadAgent(const QString &agentFile, QString *error)
{
    StartNew();
    if (error)
        *error = tr("The agent \"%1\" cannot be loaded yet.").arg(agentFile);
    return false;
}

void FrmAgent::StartNew()
{
    hide();
    Mouth->reset();
}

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

} // namespace AgentWindow

SpeechControl &Voice()
{
    return *AgentWindow::get()->Mouth;
}

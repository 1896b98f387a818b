/*
 * Points the tool's global hooks at this object while it lives, so a player start lands in
 * playerStarts and a program end only raises a count. The destructor unloads the forms first, then
 * clears the hooks.
 */
#include "WizardSession.h"

#include "AgentWindow.h"
#include "InstanceLock.h"
#include "SoundOutputs.h"
#include "authoring/Forms.h"
#include "authoring/Module1.h"
#include "authoring/RecentProjects.h"

#include <QCoreApplication>
#include <QTest>

WizardSession::WizardSession()
    : m_lockName(QStringLiteral("OrvantaTest%1").arg(QCoreApplication::applicationPid()))
{
    SoundOutputs::setCountForTesting([] { return 1; });
    RecentProjects::setFileForTesting(recentProjectsFile());
    Module1::setStartDetachedForTesting([this](const QString &program, const QStringList &args) {
        playerStarts.append(QStringList {program} + args);
        return true;
    });
    Module1::setEndProgramForTesting([this] { ++programEnds; });
}

WizardSession::~WizardSession()
{
    for (int n = 1; n <= 4; ++n)
        Forms::unloadStep(n);
    Forms::unloadStart();
    AgentWindow::unload();
    // Released windows go now, before the next case makes new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The two Module1 hooks capture this, so they must be cleared before the object is gone.
    Module1::setStartDetachedForTesting({});
    Module1::setEndProgramForTesting({});
    SoundOutputs::setCountForTesting({});
    RecentProjects::setFileForTesting(QString());
}

QString WizardSession::recentProjectsFile() const
{
    return m_settings.filePath(QStringLiteral("Orvanta.conf"));
}

bool WizardSession::start()
{
    // Being static, the lock is made once, under the first session's name, and later sessions in
    // the same process pass it again.
    static InstanceLock lock(m_lockName);
    return Module1::StartProgram(lock) == Module1::Start::Running;
}

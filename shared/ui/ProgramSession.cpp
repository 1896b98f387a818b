#include "ProgramSession.h"

#include "WebEngineSetup.h"

#include <QApplication>

void ProgramSession::prepare()
{
    WebEngineSetup::prepare();
}

ProgramSession::ProgramSession(const QString &programName)
    : m_prompts(programName)
    , m_lock(programName)
{
    QApplication::setApplicationName(programName);
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    Prompts::install(&m_prompts);
}

ProgramSession::~ProgramSession()
{
    Prompts::install(nullptr);
}

/*
 * Carries a program from its command line to the end of its windows: the options may answer first,
 * then the web engine is prepared, the application made and the session handed to the body. The
 * session is declared after the application and so is destroyed before it, which lets its
 * destructor delete widgets.
 */
#include "ProgramSession.h"

#include "CommandLineOptions.h"
#include "StartupTrace.h"
#include "WebEngineSetup.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

int ProgramSession::run(int argc, char *argv[], const CommandLineOptions &options,
    const std::function<void()> &early, const Body &body)
{
    StartupTrace::mark("main");
    if (const auto status = options.handle(argc, argv))
        return *status;

    WebEngineSetup::prepare();
    if (early)
        early();
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    ProgramSession session(options.program());
    return body(session, app.arguments().mid(1));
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
    // Windows go while the application still stands, so every page view's page
    // goes before the engine releases its profile.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->parentWidget())
            windows.append(w);
    }
    for (const QPointer<QWidget> &w : std::as_const(windows))
        delete w.data();
    // Comes after the windows, so the dialogs stay installed while those are destroyed.
    Prompts::install(nullptr);
}

#include "ProgramSession.h"

#include "CommandLineOptions.h"
#include "StartupTrace.h"
#include "WebEngineSetup.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

QString startingProgram;
QtMessageHandler earlierHandler = nullptr;

// Qt ends a program whose windows have nowhere to go with an abort; a user
// without a display is told so instead, and the program ends as for any
// error.
void noDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (earlierHandler)
            earlierHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
        "%s: %s needs a display to show its windows, and none could be "
        "reached (%s). Start it on the desktop, or set DISPLAY.\n",
        qPrintable(startingProgram.toLower()), qPrintable(startingProgram),
        display.isEmpty()
            ? "DISPLAY is not set"
            : qPrintable(QStringLiteral("DISPLAY is %1").arg(QString::fromLocal8Bit(display))));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int ProgramSession::run(int argc, char *argv[], const CommandLineOptions &options,
    const std::function<void()> &early, const Body &body)
{
    StartupTrace::mark("main");
    if (const auto status = options.handle(argc, argv))
        return *status;

    WebEngineSetup::prepare();
    if (early)
        early();
    startingProgram = options.program();
    earlierHandler = qInstallMessageHandler(noDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(earlierHandler);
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

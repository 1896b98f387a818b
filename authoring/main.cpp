#include "CommandLineOptions.h"
#include "FromPdfCommand.h"
#include "Module1.h"
#include "ProgramSession.h"
#include "SpeechEngine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Made without a window, so the one-instance rule of the windows does not apply.
    if (FromPdfCommand::matches(argc, argv))
        return FromPdfCommand::run(argc, argv);
    const CommandLineOptions options(QStringLiteral("Orvanta"),
        QStringLiteral("Usage: orvanta\n")
            + QLatin1String(FromPdfCommand::usage())
            + QStringLiteral(
                "Makes multimedia presentations, data shows and science projects in four\n"
                "steps, and opens saved ones for editing or plays them in Orvaplay.\n\n"
                "      --from-pdf DECK PROJECT\n"
                "                 make a whole project from a PDF deck, one page of the show\n"
                "                 per slide, read aloud with the words marked on the slide;\n"
                "                 --title, --voice and --agent set what step 1 sets, and\n"
                "                 --password opens an encrypted deck\n"
                "  -h, --help     show this help and end\n"
                "      --version  show the version and end\n"));

    // espeak-ng reads its voices on its own thread while the windows are made.
    return ProgramSession::run(argc, argv, options, &SpeechEngine::instance,
        [](ProgramSession &session, const QStringList &) {
            // Closing a wizard step hides it; only the start window ends the program.
            QApplication::setQuitOnLastWindowClosed(false);
            if (Module1::StartProgram(session.instanceLock()) == Module1::Start::Ended)
                return 0;
            return QApplication::exec();
        });
}

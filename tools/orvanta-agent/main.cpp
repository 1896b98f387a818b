// orvanta-agent: packs a character's pictures and header into an agent file,
// and lists what an agent file holds.
#include "AgentDescription.h"
#include "AgentListing.h"
#include "AgentPacker.h"
#include "AgentPreview.h"
#include "PictureSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Printed for any command line that main() does not recognise, including a known command with the
// wrong number of arguments.
const char Usage[] = "usage:\n"
                     "  orvanta-agent pack DESCRIPTION OUTPUT.Agent\n"
                     "  orvanta-agent list FILE.Agent\n"
                     "  orvanta-agent preview FILE.Agent SHEET.png\n"
                     "\n"
                     "A description names the nine pictures (SVG or any image Qt reads) and\n"
                     "the header values; see assets/agents/Orvi/Orvi.character for one.\n";

// Loads every picture before it opens the output, so a mistake in the description or a picture
// leaves the output untouched. Stops at the first error and returns the exit code for main().
int pack(const QString &descriptionPath, const QString &output, QTextStream &err)
{
    AgentDescription description;
    QString error;
    if (!AgentDescription::read(descriptionPath, &description, &error)) {
        err << error << '\n';
        return 1;
    }
    std::array<QByteArray, 10> pictures;
    // Starts at 1 because picture numbers are the indexes throughout; pictures[0] stays empty.
    // Number 8 is the skin, the only one checked against the transparent colour.
    for (int k = 1; k <= 9; ++k) {
        if (!PictureSource::load(
                description.pictures[k], k == 8, description.key, &pictures[k], &error)) {
            err << error << '\n';
            return 1;
        }
    }
    // QSaveFile writes to a temporary file and replaces the output only on commit(). Leaving early
    // discards it, so an older agent file survives a failed run.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) {
        err << QDir::toNativeSeparators(output) << ": " << file.errorString() << '\n';
        return 1;
    }
    // pack() puts its reason in error and commit() leaves it empty, which is how the message below
    // picks its source.
    if (!AgentPacker::pack(description.header, pictures, &file, &error) || !file.commit()) {
        err << QDir::toNativeSeparators(output) << ": "
            << (error.isEmpty() ? file.errorString() : error) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 when the work failed, 2 for a wrong command line.
int main(int argc, char *argv[])
{
    // Drawing into images needs no screen: the tool runs in builds without a display.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() == 3 && args[0] == QLatin1String("pack"))
        return pack(args[1], args[2], err);
    // The report goes to standard output even when damage is found; a script can tell from the
    // exit code.
    if (args.size() == 2 && args[0] == QLatin1String("list"))
        return AgentListing::list(args[1], out) ? 0 : 1;
    if (args.size() == 3 && args[0] == QLatin1String("preview")) {
        QImage sheet;
        QString error;
        // The suffix of the sheet's name decides its image format. An empty error means that
        // render() succeeded and saving failed.
        if (!AgentPreview::render(args[1], &sheet, &error) || !sheet.save(args[2])) {
            err << QDir::toNativeSeparators(args[1]) << ": "
                << (error.isEmpty() ? QStringLiteral("the sheet cannot be saved") : error) << '\n';
            return 1;
        }
        return 0;
    }
    err << Usage;
    return 2;
}

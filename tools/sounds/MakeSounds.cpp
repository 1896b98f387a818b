// make-sounds FOLDER: writes the authoring tool's click sounds "Mmove.wav" and
// "Mclick.wav" into FOLDER. The build runs it for the application folder.
#include "ClickSynth.h"
#include "WaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure at
// any step leaves an existing sound file as it was.
bool write(const QString &path, const std::vector<float> &samples)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(WaveFile::pcm16Mono(samples, ClickSynth::Rate)) < 0 || !file.commit()) {
        std::fprintf(stderr, "make-sounds: cannot write %s: %s\n", qPrintable(path),
            qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so 2 means exactly one folder was given.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make-sounds FOLDER\n");
        return 2;
    }
    const QDir folder(args.at(1));
    // Creates the folder itself along with missing parents, and succeeds if it already exists.
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    // If the first write fails, the second sound is neither synthesised nor written.
    const bool ok = write(folder.filePath(QStringLiteral("Mmove.wav")), ClickSynth::tick())
        && write(folder.filePath(QStringLiteral("Mclick.wav")), ClickSynth::whoosh());
    return ok ? 0 : 1;
}

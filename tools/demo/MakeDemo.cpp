// Builds the demo presentation: its pictures, frames for the start video, the
// music and the project file, from the pages in assets/demo.
//   make-demo PAGES_FOLDER OUTPUT_FOLDER AGENT_FILE
#include "DataFolder.h"
#include "DemoArt.h"
#include "DemoMusic.h"
#include "ProjectDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// DataFolder::forProject derives the data folder from the path that ends in this name, so renaming
// the project can move its data too.
const QString ProjectName = QStringLiteral("The Water Cycle.Ovd");

// Creates the parent folder first, because QImage::save does not make folders. It prints its own
// message on failure, so main only has to return 1.
bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make-demo: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The relative path is appended straight to the target, so "to" must end with a slash. Stops at
// the first file that cannot be copied, leaving the earlier ones in place.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy refuses to overwrite, so a file already at the target has to go first.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // fonts for the pictures
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-demo PAGES_FOLDER OUTPUT_FOLDER AGENT_FILE\n");
        return 2;
    }
    const QString pages = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
    const QString agent = QString::fromLocal8Bit(argv[3]);
    const QString project = out + ProjectName;
    const QString data = DataFolder::forProject(project);

    // Emptied before the copy, so pages dropped from PAGES_FOLDER do not linger from an earlier
    // run. Anything kept in the data folder by hand is lost.
    QDir(data).removeRecursively();
    if (!copyTree(pages, data))
        return 1;
    // Drawn after the copy, so these pictures replace copied files of the same name. The first
    // failure skips the rest.
    const bool drawn = save(DemoArt::background(1280, 800), data + QStringLiteral("sky.png"))
        && save(DemoArt::cycleDiagram(), data + QStringLiteral("cycle_files/diagram.png"))
        && save(DemoArt::rainCloud(), data + QStringLiteral("clouds_files/rain.png"))
        && save(DemoArt::experiment(), data + QStringLiteral("experiment.png"));
    if (!drawn)
        return 1;
    const int frames = 100;
    for (int i = 0; i < frames; ++i) {
        // Numbers are padded to four digits so that the names sort in playing order: i = 7 gives
        // frames/0007.png, and the last is frames/0099.png.
        if (!save(DemoArt::videoFrame(i, frames),
                out + QStringLiteral("frames/%1.png").arg(i, 4, 10, QChar(u'0'))))
            return 1;
    }
    // QFile does not create folders either; the data folder exists by now because save() made it
    // for sky.png.
    QFile music(data + QStringLiteral("music.wav"));
    if (!music.open(QIODevice::WriteOnly) || music.write(DemoMusic::wav()) < 0)
        return 1;
    music.close();

    ProjectDocument demo;
    demo.title = QStringLiteral("The Water Cycle");
    demo.secondTitle = QStringLiteral("A science project by Class 5B");
    demo.welcomePage = QStringLiteral("welcome.htm");
    // Only the frames for this video are drawn above; nothing here encodes them into intro.ogv.
    demo.startVideo = QStringLiteral("intro.ogv");
    demo.music = QStringLiteral("music.wav");
    demo.backgroundPicture = QStringLiteral("sky.png");
    // Colours hold red in the lowest byte, the reverse of HTML order: 0x66D9FF is red FF, green
    // D9, blue 66.
    demo.titleColour = 0x66D9FF; // warm yellow title
    demo.shadowColour = 0x3A2410; // dark blue shadow
    demo.secondTitleColour = 0xFFFFFF; // white second title
    demo.backgroundColour = 0x945C24; // sky blue window
    // Stored as typed on the command line, not made absolute like the two folders.
    demo.agentFile = agent;
    demo.voice = QStringLiteral("1");
    demo.speed = 160;
    demo.pages = {{QStringLiteral("What is the water cycle?"), QStringLiteral("cycle.htm")},
        {QStringLiteral("Evaporation"), QStringLiteral("evaporation.htm")},
        {QStringLiteral("Clouds and rain"), QStringLiteral("clouds.htm")},
        {QStringLiteral("Fun facts"), QStringLiteral("facts.txt")},
        {QStringLiteral("Our experiment"), QStringLiteral("experiment.png")}};
    // Written last, so a run that fails earlier writes no project file that refers to missing
    // pictures.
    if (!demo.write(project)) {
        std::fprintf(stderr, "make-demo: %s\n", qPrintable(demo.errorString()));
        return 1;
    }
    return 0;
}

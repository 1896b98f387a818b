// Builds the demo presentation: its pictures, frames for the start video, the
// music and the project file, from the pages in assets/demo.
//   make-demo PAGES_FOLDER OUTPUT_FOLDER AGENT_FILE
#include "DataFolder.h"
#include "DemoArt.h"
#include "DemoMusic.h"
#include "ProjectWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

const QString ProjectName = QStringLiteral("The Water Cycle.Ovd");

bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make-demo: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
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

    QDir(data).removeRecursively();
    if (!copyTree(pages, data))
        return 1;
    const bool drawn = save(DemoArt::background(1280, 800), data + QStringLiteral("sky.png"))
        && save(DemoArt::cycleDiagram(), data + QStringLiteral("cycle_files/diagram.png"))
        && save(DemoArt::rainCloud(), data + QStringLiteral("clouds_files/rain.png"))
        && save(DemoArt::experiment(), data + QStringLiteral("experiment.png"));
    if (!drawn)
        return 1;
    const int frames = 100;
    for (int i = 0; i < frames; ++i) {
        if (!save(DemoArt::videoFrame(i, frames),
                out + QStringLiteral("frames/%1.png").arg(i, 4, 10, QChar(u'0'))))
            return 1;
    }
    QFile music(data + QStringLiteral("music.wav"));
    if (!music.open(QIODevice::WriteOnly) || music.write(DemoMusic::wav()) < 0)
        return 1;
    music.close();

    using R = RecordValue;
    ProjectWriter w;
    const bool ok = w.put(1, R::fromText(QStringLiteral("The Water Cycle")))
        && w.put(2, R::fromText(QStringLiteral("A science project by Class 5B")))
        && w.put(3, R::fromText(QStringLiteral("welcome.htm")))
        && w.put(4, R::fromText(QStringLiteral("intro.ogv")))
        && w.put(5, R::fromText(QStringLiteral("music.wav")))
        && w.put(6, R::fromText(QStringLiteral("sky.png")))
        && w.put(7, R::fromInt(0x66D9FF)) // warm yellow title
        && w.put(8, R::fromInt(0x3A2410)) // dark blue shadow
        && w.put(9, R::fromInt(0xFFFFFF)) // white second title
        && w.put(10, R::fromInt(0x945C24)) // sky blue window
        && w.put(11, R::fromText(agent)) && w.put(12, R::fromText(QStringLiteral("1")))
        && w.put(13, R::fromDouble(160))
        && w.putPages({{QStringLiteral("What is the water cycle?"), QStringLiteral("cycle.htm")},
            {QStringLiteral("Evaporation"), QStringLiteral("evaporation.htm")},
            {QStringLiteral("Clouds and rain"), QStringLiteral("clouds.htm")},
            {QStringLiteral("Fun facts"), QStringLiteral("facts.txt")},
            {QStringLiteral("Our experiment"), QStringLiteral("experiment.png")}})
        && w.save(project);
    if (!ok) {
        std::fprintf(stderr, "make-demo: %s\n", qPrintable(w.errorString()));
        return 1;
    }
    return 0;
}

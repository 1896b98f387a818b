// Builds a project and kills itself, as a power cut would, right after its
// Nth operation on the disk: the build tests' way of stopping a build anywhere.
//   build-victim N PROJECT SOURCE...
// With BUILD_VICTIM_LEAVE_FREE=BYTES in its environment, it fills the disk
// after the last copy until only that many bytes are left.
#include "ProjectDocument.h"
#include "SmallDisk.h"
#include "authoring/ProjectBuild.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: build-victim N PROJECT SOURCE...\n");
        return 2;
    }
    const int killAfter = args.at(1).toInt();
    const QString project = args.at(2);
    const QStringList sources = args.mid(3);
    ProjectDocument doc;
    doc.title = QStringLiteral("New");
    for (const QString &source : sources)
        doc.pages.append({QStringLiteral("Page"), source.mid(source.lastIndexOf(u'/') + 1)});
    ProjectBuild build;
    if (qEnvironmentVariableIsSet("BUILD_VICTIM_LEAVE_FREE")) {
        const qint64 room = qEnvironmentVariableIntValue("BUILD_VICTIM_LEAVE_FREE");
        const QString filler = project + QStringLiteral(".filler");
        build.onProgress = [room, filler](const ProjectBuild::Progress &p) {
            if (p.files == p.fileCount && !SmallDisk::leaveFree(filler, room))
                std::raise(SIGABRT);
        };
    }
    build.onOperation = [killAfter](int n) {
        if (n == killAfter)
            std::raise(SIGKILL);
    };
    const ProjectBuild::Place place = ProjectBuild::placeOf(project);
    QString error;
    if (!build.run(project, place.targetFolder, place.dataFolderName, doc, sources, &error)) {
        std::fprintf(stderr, "build-victim: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

// The build of a large project, as a whole process, for bench/authoring/run.sh.
//   bench_build make FOLDER        writes the sources: 200 files, 20 of them web
//                                  pages with a companion folder, about 100 MB
//   bench_build build FOLDER PROJECT   builds PROJECT from them
#include "ProjectDocument.h"
#include "authoring/ProjectBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool write(const QString &path, qint64 bytes, char fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(64 * 1024, fill);
    // The count is signed because the last step may take it below zero: 420 KB is six full blocks
    // and one of 36 KB, after which left is -28 KB and the loop ends.
    for (qint64 left = bytes; left > 0; left -= block.size())
        f.write(block.constData(), qMin<qint64>(left, block.size()));
    return f.error() == QFile::NoError;
}

QStringList sources(const QString &folder)
{
    // Only plain files are listed, so the companion folders are left out. Name order is number
    // order here, as make pads the numbers to three digits.
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (QString &f : files)
        f = folder + u'/' + f;
    return files;
}

} // namespace

// Making and building are separate runs, so the measured build spends no time writing its sources.
// Failure returns 1, wrong arguments 2.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"make") {
        const QString folder = args.at(2);
        QDir().mkpath(folder);
        // 180 pictures of 420 KB, 20 pages of 20 KB and 80 companion parts of 250 KB come to
        // 96,000 KB.
        for (int i = 0; i < 200; ++i) {
            const bool page = i % 10 == 0;
            const QString name = QStringLiteral("%1/file%2.%3")
                                     .arg(folder)
                                     .arg(i, 3, 10, QChar(u'0'))
                                     .arg(page ? "htm" : "jpg");
            if (!write(name, page ? 20 * 1024 : 420 * 1024, char('a' + i % 26)))
                return 1;
            if (page) {
                // Dropping the four characters of ".htm" turns file010.htm into file010_files.
                const QString companion = name.chopped(4) + QStringLiteral("_files");
                QDir().mkpath(companion);
                for (int k = 0; k < 4; ++k) {
                    if (!write(
                            QStringLiteral("%1/part%2.png").arg(companion).arg(k), 250 * 1024, 'z'))
                        return 1;
                }
            }
        }
        return 0;
    }
    if (args.size() == 4 && args.at(1) == u"build") {
        const QStringList files = sources(args.at(2));
        ProjectDocument doc;
        doc.title = QStringLiteral("Benchmark");
        // Pages hold bare names and files full paths, both in the same order.
        for (const QString &f : files)
            doc.pages.append({QStringLiteral("Page"), f.mid(f.lastIndexOf(u'/') + 1)});
        const QString project = args.at(3);
        const QString name = project.mid(project.lastIndexOf(u'/') + 1);
        QString error;
        ProjectBuild build;
        // For /tmp/out/Demo.Ovd the target folder is /tmp/out/, slash included, and the data
        // folder's name is Demo_Data. A project without a slash gives an empty target folder.
        if (!build.run(project, project.left(project.size() - name.size()),
                name.left(name.lastIndexOf(u'.')) + QStringLiteral("_Data"), doc, files, &error)) {
            std::fprintf(stderr, "bench_build: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: bench_build make FOLDER | build FOLDER PROJECT\n");
    return 2;
}

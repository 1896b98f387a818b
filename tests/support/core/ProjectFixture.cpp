/*
 * Saves the inherited document as a project file, then fills its data folder with small pages and
 * copied files, warning when the project or a copy fails.
 */
#include "ProjectFixture.h"

#include "DataFolder.h"

#include <QDir>
#include <QFile>

// Set in the body because these fields belong to the base, which a member initialiser cannot
// reach.
ProjectFixture::ProjectFixture()
{
    title = QStringLiteral("Nile");
    secondTitle = QStringLiteral("A river of Egypt");
    titleColour = 0x0000FF;
    shadowColour = 0x404040;
    secondTitleColour = 0x00FF00;
    backgroundColour = 0x12B5D8;
    voice = QStringLiteral("1");
    speed = 150;
}

QString ProjectFixture::write(const QString &folder, const QString &fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    // The base must be named: a plain write(path) would find this function, with its default file
    // name, and call itself without end.
    if (!ProjectDocument::write(path))
        qWarning("fixture: %s", qPrintable(errorString()));

    const QString data = DataFolder::forProject(path);
    QDir().mkpath(data);
    for (const ProjectPage &page : std::as_const(pages)) {
        if (!DataFolder::isBareFileName(page.fileName))
            continue; // a crafted name must not make the fixture write elsewhere
        QFile f(data + page.fileName);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("<html><body><h1>" + page.title.toUtf8() + "</h1><p>Text of "
                + page.fileName.toUtf8() + ".</p></body></html>");
        }
    }
    for (auto it = dataFiles.cbegin(); it != dataFiles.cend(); ++it) {
        // QFile::copy refuses an existing target, so a page written above under this name has to
        // go first.
        QFile::remove(data + it.key());
        if (!QFile::copy(it.value(), data + it.key()))
            qWarning("fixture: cannot copy %s", qPrintable(it.value()));
    }
    return path;
}

ProjectPageList ProjectFixture::threePages()
{
    return {{QStringLiteral("Source"), QStringLiteral("p1.htm")},
        {QStringLiteral("Delta"), QStringLiteral("p2.htm")},
        {QStringLiteral("Dams"), QStringLiteral("p3.htm")}};
}

/*
 * Turns the fixture's fields into a project file and then fills the data folder beside it, warning
 * instead of stopping when the project or a copied file fails.
 */
#include "ProjectFixture.h"

#include "DataFolder.h"
#include "ProjectWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

QString ProjectFixture::write(const QString &folder, const QString &fileName) const
{
    const QString path = QDir(folder).filePath(fileName);
    ProjectWriter w;
    using R = RecordValue;
    // The chain stops at the first record refused, so save() runs only when all of them were
    // accepted. The numbers tie each field to its place in the file.
    bool ok = w.put(1, R::fromText(title)) && w.put(2, R::fromText(secondTitle))
        && w.put(3, R::fromText(welcomePage)) && w.put(4, R::fromText(startVideo))
        && w.put(5, R::fromText(music)) && w.put(6, R::fromText(backgroundPicture))
        && w.put(7, R::fromInt(titleColour)) && w.put(8, R::fromInt(shadowColour))
        && w.put(9, R::fromInt(secondTitleColour)) && w.put(10, R::fromInt(backgroundColour))
        && w.put(11, R::fromText(agentFile)) && w.put(12, R::fromText(voice))
        && w.put(13, R::fromDouble(speed)) && w.putPages(pages) && w.save(path);
    if (!ok)
        qWarning("fixture: %s", qPrintable(w.errorString()));

    // File names are appended directly below, so this path has to end with a separator.
    const QString data = DataFolder::forProject(path);
    QDir().mkpath(data);
    for (const ProjectPage &page : pages) {
        QFile f(data + page.fileName);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("<html><body><h1>" + page.title.toUtf8() + "</h1><p>Text of "
                + page.fileName.toUtf8() + ".</p></body></html>");
        }
    }
    for (auto it = dataFiles.cbegin(); it != dataFiles.cend(); ++it) {
        // QFile::copy does not overwrite. Removing first lets a file listed here replace the page
        // just written under the same name.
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

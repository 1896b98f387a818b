#pragma once

#include "ProjectDocument.h"

#include <QMap>
#include <QString>

// Writes a project file and its data folder in a temporary folder, the way a build leaves them.
struct ProjectFixture : ProjectDocument
{
    ProjectFixture();

    // Further files put into the data folder: name there -> file to copy.
    QMap<QString, QString> dataFiles;

    // Writes <folder>/<fileName> and returns its path; each page with a bare name
    // gets a small HTML file.
    QString write(const QString &folder, const QString &fileName = QStringLiteral("Nile.Ovd"));

    static ProjectPageList threePages();
};

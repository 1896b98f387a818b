#pragma once

#include "ProjectPage.h"

#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// Writes a project file and its data folder in a temporary folder, the way a build leaves them.
struct ProjectFixture
{
    QString title = QStringLiteral("Nile");
    QString secondTitle = QStringLiteral("A river of Egypt");
    QString welcomePage;
    QString startVideo;
    QString music;
    QString backgroundPicture;
    qint32 titleColour = 0x0000FF;
    qint32 shadowColour = 0x404040;
    qint32 secondTitleColour = 0x00FF00;
    qint32 backgroundColour = 0x12B5D8;
    QString agentFile;
    QString voice = QStringLiteral("1");
    double speed = 150;
    ProjectPageList pages;
    // Further files put into the data folder: name there -> file to copy.
    QMap<QString, QString> dataFiles;

    // Writes <folder>/<fileName> and returns its path; each page gets a small HTML file.
    QString write(
        const QString &folder, const QString &fileName = QStringLiteral("Nile.Ovd")) const;

    static ProjectPageList threePages();
};

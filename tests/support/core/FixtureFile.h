#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

// Writes a small fixture file, and the folders it lies in, and returns its path;
// a test cannot go on without it.
inline QString writeFixtureFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// All of a file as it is now; empty when it cannot be read.
inline QByteArray readFixtureFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts a hostile entry at path in place of a file: "fifo" (a reader would
// block), "link" (a link leading out to /etc/hostname) or "device" (a link to
// /dev/zero). "" leaves path as it is. False when the entry cannot be made.
inline bool makeHostileEntry(const QString &path, const QString &kind)
{
    if (kind.isEmpty())
        return true;
    QFile::remove(path);
    if (kind == u"fifo")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == u"link")
        return QFile::link(QStringLiteral("/etc/hostname"), path);
    if (kind == u"device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    return false;
}

// Puts the page x.htm into a data folder, framing x_files/secret.htm, and makes
// its companion folder x_files as kind says: "folder" (one of its own), "link
// out" (a relative link to the folder `outside`), "absolute link" (the same by
// its absolute path) or "linked data folder" (a folder of its own, in a data
// folder that is itself a link to a folder elsewhere). The framed page's text
// is "FRAMED"; "DONE" shows once the frame has loaded or failed.
inline bool makeCompanion(const QString &dataFolder, const QString &outside, const QString &kind)
{
    const QString data = QDir::cleanPath(dataFolder);
    const QByteArray secret = "<p>FRAMED</p>";
    writeFixtureFile(outside + QStringLiteral("/secret.htm"), secret);
    if (kind == u"linked data folder") {
        const QString real = outside + QStringLiteral("/real_data");
        if (!QDir().rename(data, real) || !QFile::link(real, data))
            return false;
    }
    writeFixtureFile(data + QStringLiteral("/x.htm"),
        "<p>Page</p><iframe src=\"x_files/secret.htm\" "
        "onload=\"document.getElementById('done').textContent='DONE'\"></iframe>"
        "<p id=\"done\"></p>");
    const QString companion = data + QStringLiteral("/x_files");
    if (kind == u"folder" || kind == u"linked data folder")
        return !writeFixtureFile(companion + QStringLiteral("/secret.htm"), secret).isEmpty();
    if (kind == u"link out")
        return QFile::link(QDir(data).relativeFilePath(outside), companion);
    if (kind == u"absolute link")
        return QFile::link(outside, companion);
    return false;
}

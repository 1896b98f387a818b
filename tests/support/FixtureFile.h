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

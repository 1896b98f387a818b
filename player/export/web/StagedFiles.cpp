/*
 * Puts files below a root folder and turns each failure into a translated message. Bytes and
 * pictures both end in the write() that takes a writer, which makes the folder, opens a
 * CheckedFile, lets the writer fill it and commits. Only the root is held between calls.
 */
#include "StagedFiles.h"

#include "CheckedFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

// One trailing "/" is dropped because path() adds its own: "out/" and "out" both give
// "out/index.html".
StagedFiles::StagedFiles(const QString &root)
    : m_root(root.endsWith(u'/') ? root.chopped(1) : root)
{ }

QString StagedFiles::path(const QString &relative, QString *error) const
{
    const QString full = m_root + u'/' + relative;
    const QString folder = QFileInfo(full).path();
    if (!QDir().mkpath(folder)) {
        *error = tr("The folder \"%1\" could not be made.").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    return full;
}

bool StagedFiles::write(const QString &relative, const QByteArray &bytes, QString *error) const
{
    return write(
        relative,
        [&](CheckedFile &out, QString *why) {
            if (out.write(bytes))
                return true;
            *why = out.errorString();
            return false;
        },
        error);
}

bool StagedFiles::write(const QString &relative,
    const std::function<bool(CheckedFile &out, QString *why)> &writer, QString *error) const
{
    const QString full = path(relative, error);
    if (full.isEmpty())
        return false;
    CheckedFile file(full, CheckedFile::Flush::Started);
    QString why;
    if (!file.open())
        why = file.errorString();
    else if (writer(file, &why) && file.commit())
        return true;
    // The writer's own reason comes first; when it gave none, or commit() failed after it
    // succeeded, the file's error is told instead.
    if (why.isEmpty())
        why = file.errorString();
    *error
        = tr("The file \"%1\" could not be written: %2.").arg(QDir::toNativeSeparators(full), why);
    return false;
}

bool StagedFiles::writePng(const QString &relative, const QImage &image, QString *error) const
{
    // Encoded in memory first, so a picture that cannot be encoded leaves no file behind.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *error = tr("The picture \"%1\" could not be made.").arg(relative);
        return false;
    }
    return write(relative, bytes, error);
}

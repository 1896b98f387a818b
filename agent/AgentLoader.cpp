/*
 * Loads a complete agent through one template, loadFrom, which works with either of two sources:
 * one passes ranges through the temporary file, the other keeps them in memory. Each source
 * remembers the range it extracted last, and its picture call decodes just that range, so extract
 * and picture must alternate. The header is read and checked first, because the picture ranges
 * come from it. Everything is gathered in a local agent and moved to the caller at the end.
 */
#include "AgentLoader.h"

#include "AgentFileReader.h"
#include "AgentFormat.h"
#include "AgentPicture.h"
#include "AgentTempFile.h"
#include "Fail.h"
#include "PlainFile.h"
#include "SkinOutline.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The program's way: every range passes through the temporary file, and the
// picture loader reads it from there.
struct TempFileSource
{
    QString path;
    QString temp;

    bool extract(double start, double end, QString *error)
    {
        // An empty range leaves temp empty, and AgentPicture::load turns an empty path into an
        // empty picture.
        return AgentTempFile::extract(path, start, end, &temp, error);
    }
    bool header(QByteArray *block, QString *error)
    {
        if (!extract(1, AgentFormat::HeaderBytes, error))
            return false;
        QFile file(temp);
        QString why;
        if (!PlainFile::open(file, QIODevice::ReadOnly, &why))
            return fail(error,
                AgentLoader::tr("The temporary file \"%1\" cannot be read: %2")
                    .arg(QDir::toNativeSeparators(temp), why));
        *block = file.read(AgentFormat::HeaderBytes);
        // A short read shows up later: fromBlock refuses a block of fewer than 4000 bytes.
        return true;
    }
    bool picture(QImage *image, QString *why) { return AgentPicture::load(temp, image, why); }
};

// Ranges copied from a file held in memory and decoded from there.
struct MemorySource
{
    // Not owned: the buffer has to stay alive and open for as long as the source is used.
    QBuffer *file;
    QString name;
    QByteArray bytes;

    bool extract(double start, double end, QString *error)
    {
        return AgentTempFile::extract(file, name, start, end, &bytes, error);
    }
    bool header(QByteArray *block, QString *error)
    {
        if (!extract(1, AgentFormat::HeaderBytes, error))
            return false;
        *block = bytes;
        return true;
    }
    bool picture(QImage *image, QString *why) { return AgentPicture::load(bytes, image, why); }
};

template<typename Source>
bool loadFrom(Source &source, const QString &name, qint64 size, AgentData *agent, QString *error)
{
    const QString shown = QDir::toNativeSeparators(name);
    const auto damaged = [&](const QString &what) {
        return fail(
            error, AgentLoader::tr("The agent file \"%1\" is damaged: %2.").arg(shown, what));
    };

    // Tested ahead of the header length, since a negative size would otherwise be reported as a
    // file that is too short.
    if (size < 0)
        return fail(error, AgentLoader::tr("The agent file \"%1\" does not exist.").arg(shown));
    if (size < AgentFormat::HeaderBytes)
        return damaged(AgentLoader::tr("it is too short to hold an agent"));

    // Filled in place of *agent, so that a failure at any later step leaves the caller's agent
    // untouched.
    AgentData read;
    QByteArray block;
    if (!source.header(&block, error))
        return false;
    if (!AgentHeader::fromBlock(block, &read.header))
        return damaged(AgentLoader::tr("its header cannot be read"));

    QString why;
    if (!read.header.checkPlaces(&why))
        return damaged(why);
    if (!read.header.mouthSettings(&read.mouthSettings, &why))
        return damaged(why);
    // Has to pass before the loop below, which asks for whatever ranges the header gives.
    if (!read.header.checkPictureEnds(size, &why))
        return damaged(why);

    for (int k = 1; k <= AgentFormat::Pictures; ++k) {
        // The start is the byte after the previous picture. If record 21 is 4500, picture 1 is the
        // range 4001 .. 4500, 500 bytes; if it is 4000, the range 4001 .. 4000 is empty and so is
        // the picture.
        if (!source.extract(
                double(read.header.pictureEnd(k - 1)) + 1, read.header.pictureEnd(k), error))
            return false;
        // Decoded before the next extraction replaces the bytes. The reason in why has the picture
        // as its subject, so it follows straight after the number and role.
        if (!source.picture(&read.pictures[k], &why))
            return damaged(AgentLoader::tr("picture %1 (%2) %3")
                               .arg(k)
                               .arg(AgentLoader::tr(AgentFormat::pictureRole(k)), why));
    }
    // The window takes its outline in one piece; one the window system refuses
    // would end the program.
    const qsizetype pieces = SkinOutline::rectangleCount(read.pictures[AgentFormat::Skin]);
    if (pieces > SkinOutline::MaxRectangles)
        return damaged(
            AgentLoader::tr("picture %1 (%2) gives an outline of %3 rectangles, more than %4")
                .arg(AgentFormat::Skin)
                .arg(AgentLoader::tr(AgentFormat::pictureRole(AgentFormat::Skin)))
                .arg(pieces)
                .arg(SkinOutline::MaxRectangles));
    *agent = std::move(read);
    return true;
}

} // namespace

bool AgentLoader::load(const QString &path, AgentData *agent, QString *error)
{
    TempFileSource source {path, QString()};
    const qint64 size = AgentFileReader::logicalSize(path);
    // No size: the reader says why, a missing file or one that is no plain file.
    QByteArray none;
    // Asking for byte 1 alone is enough to get the reader's message. Should that read succeed
    // after all, loadFrom still refuses the negative size.
    if (size < 0 && !AgentFileReader::read(path, 1, 1, &none, error))
        return false;
    return loadFrom(source, path, size, agent, error);
}

bool AgentLoader::load(
    const QByteArray &file, const QString &name, AgentData *agent, QString *error)
{
    // Declared before the source that points to it, and both last until loadFrom returns. The data
    // is set before opening, as QBuffer does not accept it while open.
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    MemorySource source {&buffer, name, QByteArray()};
    return loadFrom(source, name, AgentFormat::logicalSize(file.size()), agent, error);
}

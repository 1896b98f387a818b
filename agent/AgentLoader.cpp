#include "AgentLoader.h"

#include "AgentFileReader.h"
#include "AgentFormat.h"
#include "AgentPicture.h"
#include "AgentTempFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AgentLoader", text);
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool AgentLoader::load(const QString &path, AgentData *agent, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto damaged = [&](const QString &what) {
        return fail(error, tr("The agent file \"%1\" is damaged: %2.").arg(shown, what));
    };

    const qint64 size = AgentFileReader::logicalSize(path);
    if (size < 0)
        return fail(error, tr("The agent file \"%1\" does not exist.").arg(shown));
    if (size < AgentFormat::HeaderBytes)
        return damaged(tr("it is too short to hold an agent"));

    AgentData read;
    QString temp;
    if (!AgentTempFile::extract(path, 1, AgentFormat::HeaderBytes, &temp, error))
        return false;
    {
        QFile headerFile(temp);
        if (!headerFile.open(QIODevice::ReadOnly))
            return fail(error,
                tr("The temporary file \"%1\" cannot be read: %2")
                    .arg(QDir::toNativeSeparators(temp), headerFile.errorString()));
        if (!AgentHeader::fromBlock(headerFile.read(AgentFormat::HeaderBytes), &read.header))
            return damaged(tr("its header cannot be read"));
    }

    QString why;
    if (!read.header.mouthSettings(&read.mouthSettings, &why))
        return damaged(why);
    if (!read.header.checkPictureEnds(size, &why))
        return damaged(why);

    for (int k = 1; k <= AgentFormat::Pictures; ++k) {
        QString picturePath;
        if (!AgentTempFile::extract(path, double(read.header.pictureEnd(k - 1)) + 1,
                read.header.pictureEnd(k), &picturePath, error))
            return false;
        if (!AgentPicture::load(picturePath, &read.pictures[k], &why))
            return damaged(
                tr("picture %1 (%2) %3").arg(k).arg(tr(AgentFormat::pictureRole(k)), why));
    }
    *agent = std::move(read);
    return true;
}

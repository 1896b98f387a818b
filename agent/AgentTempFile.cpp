#include "AgentTempFile.h"

#include "AgentFileReader.h"
#include "CheckedFile.h"
#include "Fail.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <limits>

namespace {

// Header values travel as doubles; they become 32-bit integers the way a
// rounding conversion does, and a value that does not fit is an overflow.
bool toInt32(double value, qint32 *out)
{
    if (!std::isfinite(value))
        return false;
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<qint32>::min()
        || rounded > std::numeric_limits<qint32>::max())
        return false;
    *out = qint32(rounded);
    return true;
}

// False, with *error, when a position does not fit; *empty when nothing is to be extracted.
bool checkRange(const QString &agentFile, double start, double end, qint32 *first, qint32 *last,
    bool *empty, QString *error)
{
    if (!toInt32(start, first) || !toInt32(end, last))
        return fail(error,
            QCoreApplication::translate("AgentTempFile",
                "The agent file \"%1\" is damaged: the range %2 to %3 does not fit "
                "in 32 bits.")
                .arg(QDir::toNativeSeparators(agentFile))
                .arg(start, 0, 'f', 0)
                .arg(end, 0, 'f', 0));
    *empty = *first == 0 || *last == 0 || *first >= *last;
    return true;
}

} // namespace

QString AgentTempFile::path()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return QString();
    return cache + QStringLiteral("/Agent.temp");
}

bool AgentTempFile::extract(
    const QString &agentFile, double start, double end, QString *result, QString *error)
{
    result->clear();
    qint32 first = 0;
    qint32 last = 0;
    bool empty = true;
    if (!checkRange(agentFile, start, end, &first, &last, &empty, error))
        return false;
    if (empty)
        return true;

    QByteArray bytes;
    if (!AgentFileReader::read(agentFile, first, last, &bytes, error))
        return false;

    const QString temp = path();
    if (temp.isEmpty())
        return fail(error,
            tr("There is no cache folder to unpack the agent file \"%1\" into.")
                .arg(QDir::toNativeSeparators(agentFile)));
    const QString folder = QFileInfo(temp).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error,
            tr("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(folder)));
    QFile file(temp);
    if (!file.remove() && file.exists())
        return fail(error,
            tr("The temporary file \"%1\" cannot be deleted: %2")
                .arg(QDir::toNativeSeparators(temp), file.errorString()));
    // Checked to its last byte: a picture cut short by a full disk must not be
    // taken for the picture. It is read back at once and never kept, so it
    // need not wait for the disk.
    CheckedFile::removeLeftovers(temp);
    QString why;
    if (!CheckedFile::save(temp, bytes, &why, 0600, CheckedFile::Flush::Scratch))
        return fail(error,
            tr("The temporary file \"%1\" cannot be written: %2")
                .arg(QDir::toNativeSeparators(temp), why));
    *result = temp;
    return true;
}

bool AgentTempFile::extract(QIODevice *agent, const QString &agentFile, double start, double end,
    QByteArray *bytes, QString *error)
{
    bytes->clear();
    qint32 first = 0;
    qint32 last = 0;
    bool empty = true;
    if (!checkRange(agentFile, start, end, &first, &last, &empty, error))
        return false;
    return empty || AgentFileReader::read(agent, agentFile, first, last, bytes, error);
}

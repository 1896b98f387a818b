/*
 * Fills an AgentDescription from "key = value" text, stopping at the first line it cannot accept.
 * read() loads the file, hands its text to parse() and puts the path in front of the message if
 * that fails. parse() matches keys against the picture names and the Fields table, ticks off what
 * it has seen and finally checks that nothing required is missing. After a failure the description
 * keeps whatever was stored before it.
 */
#include "AgentDescription.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <limits>

namespace {

struct Field
{
    const char *key;
    int firstRecord;
    int count;
};

// Records count from 1, so mouth.settings covers records 11 to 18. parse() also picks its unit and
// range rules by firstRecord, so renumbering a row changes how its values are read.
const Field Fields[] = {
    {"eyes.home", 1, 2},
    {"eyes.limits", 3, 4},
    {"mouth", 7, 4},
    {"mouth.settings", 11, 8},
    {"face", 19, 2},
    {"eyes.wander", 30, 1},
};

// The index is the picture number, so slot 0 stays null and loops over this table start at 1.
const char *const PictureKeys[10]
    = {nullptr, "neutral", "face2", "face3", "face4", "face5", "face6", "face7", "skin", "eyes"};

// "12", "-3", "45px" (pixels, 15 twips each).
bool number(const QString &word, bool pixelsAllowed, qint32 *out)
{
    QString digits = word;
    qint64 scale = 1;
    if (pixelsAllowed && digits.endsWith(QLatin1String("px"))) {
        digits.chop(2);
        scale = 15;
    }
    bool ok = false;
    // Scaling in 64 bits lets the product be tested before it is narrowed: 200000000px gives
    // 3000000000, which exceeds 2147483647 and is refused.
    const qint64 value = digits.toLongLong(&ok) * scale;
    if (!ok || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max())
        return false;
    *out = qint32(value);
    return true;
}

} // namespace

bool AgentDescription::read(const QString &path, AgentDescription *description, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = tr("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    // Picture names resolve against the description's own folder, not the working directory.
    if (!parse(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath(), description,
            error)) {
        *error = QDir::toNativeSeparators(path) + QLatin1String(": ") + *error;
        return false;
    }
    return true;
}

bool AgentDescription::parse(
    const QString &text, const QString &folder, AgentDescription *description, QString *error)
{
    std::array<bool, 10> havePicture {};
    bool haveField[std::size(Fields)] = {};
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const auto bad = [&](const QString &what) {
            *error = tr("line %1: %2").arg(n + 1).arg(what);
            return false;
        };
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first equals sign splits the line, so a value may contain more of them.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return bad(tr("expected \"key = value\""));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();

        if (key == QLatin1String("key")) {
            const QColor colour = QColor::fromString(value);
            if (!colour.isValid())
                return bad(tr("\"%1\" is not a colour").arg(value));
            description->key = colour;
            continue;
        }
        bool known = false;
        for (int k = 1; k <= 9; ++k) {
            if (key != QLatin1String(PictureKeys[k]))
                continue;
            if (value.isEmpty())
                return bad(tr("%1 names no file").arg(key));
            // A repeated key overwrites the earlier value; whether the file exists is not checked
            // here.
            description->pictures[k] = QDir(folder).absoluteFilePath(value);
            havePicture[k] = true;
            known = true;
        }
        for (size_t f = 0; f < std::size(Fields); ++f) {
            if (key != QLatin1String(Fields[f].key))
                continue;
            const QStringList words
                = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (words.size() != Fields[f].count)
                return bad(tr("%1 takes %2 numbers").arg(key).arg(Fields[f].count));
            // Mouth settings and the wander flag are plain numbers, not positions.
            const bool positions = Fields[f].firstRecord < 11 || Fields[f].firstRecord == 19;
            for (int i = 0; i < words.size(); ++i) {
                qint32 v = 0;
                if (!number(words[i], positions, &v))
                    return bad(
                        tr("\"%1\" is not a number%2")
                            .arg(words[i], positions ? tr(" of twips or pixels") : QString()));
                if (Fields[f].firstRecord == 11 && (v < -32768 || v > 32767))
                    return bad(tr("mouth settings lie within -32768 .. 32767"));
                // The array starts at 0: the third word of eyes.limits is record 5 and lands in
                // header[4].
                description->header[Fields[f].firstRecord + i - 1] = v;
            }
            haveField[f] = true;
            known = true;
        }
        if (!known)
            return bad(tr("unknown key \"%1\"").arg(key));
    }
    // Checked after the last line, so keys may come in any order. The transparent colour is
    // optional and keeps its previous value when absent.
    for (int k = 1; k <= 9; ++k)
        if (!havePicture[k]) {
            *error = tr("no %1 picture").arg(QLatin1String(PictureKeys[k]));
            return false;
        }
    for (size_t f = 0; f < std::size(Fields); ++f)
        if (!haveField[f]) {
            *error = tr("no %1").arg(QLatin1String(Fields[f].key));
            return false;
        }
    return true;
}

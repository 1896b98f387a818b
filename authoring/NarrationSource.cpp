/*
 * Finds the narration that lies beside a page and works out under which names it is to be copied.
 * besideOf() gathers the sound and, if present, its words file; copies() asks kindOf() for the
 * sound's type and pairs each source with a name derived from the page's new file name. Nothing is
 * copied here.
 */
#include "NarrationSource.h"

#include "NarrationFiles.h"

#include <QFileInfo>
#include <QMimeDatabase>

NarrationSource NarrationSource::besideOf(const QString &pagePath)
{
    NarrationSource narration;
    if (pagePath.isEmpty())
        return narration;
    narration.sound = NarrationFiles::find(pagePath);
    if (narration.sound.isEmpty())
        return narration;
    // Words are looked for only once a sound is found, and their path derives from it, so a result
    // from here has no words without a sound.
    const QString words = NarrationFiles::wordsPath(narration.sound);
    if (QFileInfo(words).isFile())
        narration.words = words;
    return narration;
}

// The name decides first, in any case, and the content is read only when the name does not settle
// it. An empty result means no known kind, and copies() then returns nothing.
QString NarrationSource::kindOf(const QString &soundPath)
{
    const QString suffix = QFileInfo(soundPath).suffix().toLower();
    if (NarrationFiles::extensions().contains(suffix))
        return suffix;
    if (suffix == QLatin1String("oga"))
        return QStringLiteral("ogg");
    if (suffix == QLatin1String("wave"))
        return QStringLiteral("wav");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(soundPath, QMimeDatabase::MatchContent);
    const QString name = type.name();
    // WAV goes by two names in the MIME database, so both are accepted.
    if (type.inherits(QStringLiteral("audio/x-wav")) || name == QLatin1String("audio/vnd.wave"))
        return QStringLiteral("wav");
    if (type.inherits(QStringLiteral("audio/flac")))
        return QStringLiteral("flac");
    // Must come before the Ogg test: Opus is a subtype of audio/ogg and would be taken for plain
    // ogg.
    if (type.inherits(QStringLiteral("audio/x-opus+ogg")))
        return QStringLiteral("opus");
    if (type.inherits(QStringLiteral("audio/ogg"))
        || type.inherits(QStringLiteral("application/ogg")))
        return QStringLiteral("ogg");
    if (type.inherits(QStringLiteral("audio/mpeg")))
        return QStringLiteral("mp3");
    // An MP4 file holding just sound can be recognised as video/mp4 from its content.
    if (type.inherits(QStringLiteral("audio/mp4")) || type.inherits(QStringLiteral("video/mp4")))
        return QStringLiteral("m4a");
    return QString();
}

QList<NarrationSource::Copy> NarrationSource::copies(const QString &pageFileName) const
{
    if (isEmpty() || pageFileName.isEmpty())
        return {};
    const QString kind = kindOf(sound);
    if (kind.isEmpty())
        return {};
    const QString name = NarrationFiles::pathFor(pageFileName, kind);
    QList<Copy> result {{sound, name}};
    // The words' name is derived from the copied sound's name, by the same rule besideOf() applies
    // to the source, so the pair still belongs together after copying.
    if (!words.isEmpty())
        result.append({words, NarrationFiles::wordsPath(name)});
    return result;
}

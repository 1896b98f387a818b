/*
 * Sorts a file into one of a few kinds by its content, with its name as a fallback, and words the
 * refusal for a file that does not suit its use. of() does the sorting through Qt's MIME database.
 * refusal() sets that kind against the use and for a picture also has PictureFile read it.
 * refusalSayingWhatItIs() builds on both and adds a description when something was refused.
 * Nothing is remembered between calls, so each question looks at the file again.
 */
#include "FileKind.h"

#include "FileSystem.h"
#include "PictureFile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>

namespace {

// Containers that hold sound alone as well as video: their content does not
// tell which, so the name decides (an .m4a is music, an .mp4 a video).
bool isContainer(const QMimeType &type)
{
    static const QStringList containers {QStringLiteral("video/mp4"), QStringLiteral("video/webm"),
        QStringLiteral("video/quicktime"), QStringLiteral("video/3gpp"),
        QStringLiteral("application/x-matroska"), QStringLiteral("application/vnd.ms-asf"),
        QStringLiteral("application/ogg")};
    for (const QString &name : containers) {
        // The name must match exactly; a type that merely inherits from a listed one does not
        // count as a container.
        if (type.name() == name)
            return true;
    }
    return false;
}

// MatchExtension goes by the name alone and does not open the file. unknown is the caller's answer
// for a name that says neither sound nor video: a container then counts as Video, content without
// a known type as Other.
FileKind::Kind byName(const QString &path, FileKind::Kind unknown)
{
    const QMimeType named = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (named.name().startsWith(QLatin1String("audio/")))
        return FileKind::Kind::Sound;
    if (named.name().startsWith(QLatin1String("video/")))
        return FileKind::Kind::Video;
    return unknown;
}

QString describedAs(FileKind::Kind kind, const QString &path)
{
    using K = FileKind::Kind;
    switch (kind) {
    case K::Video:
        return QStringLiteral("a video");
    case K::Sound:
        return QStringLiteral("a sound file");
    case K::Picture:
        return QStringLiteral("a picture");
    case K::WebPage:
        return QStringLiteral("a web page");
    case K::Text:
        return QStringLiteral("a text file");
    case K::Empty:
        return QStringLiteral("an empty file");
    case K::Other:
        break;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    if (type.isDefault())
        return QStringLiteral("a file of a kind the player does not know");
    return QStringLiteral("a file of the type \"%1\"").arg(type.comment());
}

} // namespace

namespace FileKind {

Kind of(const QString &path)
{
    const QFileInfo info(path);
    // Tested first because an empty file has no content to tell a kind from, and its name must not
    // make it a video.
    if (info.isFile() && info.size() == 0)
        return Kind::Empty;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QString name = type.name();
    // Has to come before the text/plain test: HTML and XHTML descend from plain text in the MIME
    // database, so a web page would otherwise be called a text file.
    if (type.inherits(QStringLiteral("text/html"))
        || type.inherits(QStringLiteral("application/xhtml+xml")))
        return Kind::WebPage;
    if (name.startsWith(QLatin1String("image/"))) {
        // An image type is not enough, since Qt must have a reader for it. The format is taken
        // from the content, so a PNG named .jpg still passes. canRead() does not decode the whole
        // picture, so a damaged one can still be Kind::Picture.
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        return reader.canRead() ? Kind::Picture : Kind::Other;
    }
    if (name.startsWith(QLatin1String("audio/")))
        return Kind::Sound;
    // Has to come before the video/ test, which would match video/mp4 and make an .m4a a video.
    if (isContainer(type))
        return byName(path, Kind::Video);
    if (name.startsWith(QLatin1String("video/")))
        return Kind::Video;
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::Text;
    // Content that says nothing (a stream without a header): the name is all there is.
    if (type.isDefault())
        return byName(path, Kind::Other);
    return Kind::Other;
}

QString refusal(Use use, const QString &path)
{
    const QString name = FileSystem::GetFileName(path);
    const Kind kind = of(path);
    switch (use) {
    case Use::StartVideo:
        return kind == Kind::Video ? QString() : QStringLiteral("%1 is not a video").arg(name);
    case Use::Music:
        // The player plays a video's sound as well.
        return kind == Kind::Sound || kind == Kind::Video
            ? QString()
            : QStringLiteral("%1 is not a music file").arg(name);
    // The kind is checked first, so the picture is read only when it can matter. The decoded image
    // is dropped; just the success counts.
    case Use::Picture: {
        QImage picture;
        return kind == Kind::Picture && PictureFile::read(path, &picture)
            ? QString()
            : QStringLiteral("%1 is not a picture").arg(name);
    }
    }
    return QString();
}

QString refusalSayingWhatItIs(Use use, const QString &path)
{
    const QString refused = refusal(use, path);
    if (refused.isEmpty())
        return refused;
    const Kind kind = of(path);
    // Kind::Picture can still be refused, when PictureFile::read fails; describedAs would then
    // give "is not a picture: it is a picture". In other cases notes.txt offered as music gives
    // "notes.txt is not a music file: it is a text file".
    const QString what = use == Use::Picture && kind == Kind::Picture
        ? QStringLiteral("a damaged picture, or one of a kind the player cannot show")
        : describedAs(kind, path);
    return refused + QStringLiteral(": it is ") + what;
}

} // namespace FileKind

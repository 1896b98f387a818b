#include "WebExport.h"

#include "AgentArt.h"
#include "AgentFormat.h"
#include "Artwork.h"
#include "CheckedFile.h"
#include "CommandLineOptions.h"
#include "ExportTarget.h"
#include "FolderSwap.h"
#include "MainLayout.h"
#include "MediaConversion.h"
#include "MouthSprite.h"
#include "OpusFile.h"
#include "PageSpeech.h"
#include "PageTextMap.h"
#include "PlainFile.h"
#include "ReadingTimeline.h"
#include "ScratchFile.h"
#include "ShowFiles.h"
#include "ShowLook.h"
#include "ShowScript.h"
#include "StagedFiles.h"
#include "TreeCopy.h"
#include "Twips.h"
#include "WebFolder.h"
#include "WebLayout.h"
#include "WebPageReader.h"
#include "WebPageSource.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>
#include <optional>

// player() and inShow() put these names in front of the paths they make, so the two must differ,
// or the player's files would mix with the show's own.
const char WebExport::PlayerFolder[] = "orvanta";
const char WebExport::ShowFolder[] = "show";

namespace {

// Gives a path from the export's root, such as orvanta/art/talk.png for art/talk.png. It is a file
// path and not yet percent-encoded; address() does that where the page is to use it.
QString player(const QString &name)
{
    return QLatin1String(WebExport::PlayerFolder) + u'/' + name;
}

// A relative address of the export, each part of the path percent-encoded.
QString address(const QString &relative)
{
    // Split first, so that the slashes themselves are not encoded: show/my page.html becomes
    // show/my%20page.html. An empty last part survives the join, so a folder keeps its closing
    // slash.
    QStringList parts = relative.split(u'/');
    for (QString &part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join(u'/');
}

QByteArray resource(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Where the data folder's copy of a file lies in the export; "" for a file
// from elsewhere (the player's own welcome page).
QString inShow(const ShowScript &script, const QString &path)
{
    if (!path.startsWith(script.dataFolder()))
        return QString();
    return QLatin1String(WebExport::ShowFolder) + u'/' + path.mid(script.dataFolder().size());
}

// The template's {{name}} fields filled in one pass: what a field brings in
// (a title reading "{{pageList}}") is never read as a field itself.
QString fillTemplate(const QString &page, const QList<std::pair<const char *, QString>> &fields)
{
    static const QRegularExpression field(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QString filled;
    qsizetype from = 0;
    for (auto it = field.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        filled += QStringView(page).mid(from, m.capturedStart() - from);
        const auto known = std::find_if(fields.begin(), fields.end(),
            [&](const auto &f) { return m.capturedView(1) == QLatin1String(f.first); });
        filled += known == fields.end() ? m.captured() : known->second;
        from = m.capturedEnd();
    }
    return filled + page.mid(from);
}

QString timelineMark(size_t page)
{
    return QStringLiteral("@timeline:%1").arg(page);
}

} // namespace

WebExport::WebExport() = default;
WebExport::~WebExport() = default;

bool WebExport::writeShowScript(
    CheckedFile &out, const QByteArray &head, const QByteArray &json, QString *why) const
{
    // A mark stands as "timeline":"@timeline:N"; no string of the show can
    // hold it, for a quote inside a string is escaped. The timelines come
    // from the disk as they are, so a long reading is never held whole.
    const QByteArray mark = "\"timeline\":\"" + timelineMark(0).chopped(1).toUtf8();
    const auto write = [&](QByteArrayView bytes) {
        if (out.write(bytes.constData(), bytes.size()))
            return true;
        *why = out.errorString();
        return false;
    };
    if (!write(head))
        return false;
    qsizetype from = 0;
    for (qsizetype at = json.indexOf(mark); at >= 0; at = json.indexOf(mark, from)) {
        const qsizetype digits = at + mark.size();
        const qsizetype end = json.indexOf('"', digits);
        bool ok = false;
        const size_t page = json.mid(digits, end - digits).toULongLong(&ok);
        if (end < 0 || !ok || page >= m_timelinePieces.size())
            break;
        const Piece &piece = m_timelinePieces[page];
        if (!write(QByteArrayView(json).sliced(from, at - from))
            || !m_timelines->copyTo(out, piece.at, piece.size, why))
            return false;
        from = end + 1;
    }
    return write(QByteArrayView(json).sliced(from)) && write(";\n");
}

bool WebExport::progress(const QString &step, QString *error)
{
    ++m_done;
    return tell(step, error);
}

bool WebExport::tell(const QString &step, QString *error)
{
    if (onProgress)
        onProgress({step, qMin(100, m_done * 100 / qMax(1, m_steps))});
    if (isCancelled && isCancelled()) {
        *error = tr("The export was cancelled.");
        return false;
    }
    return true;
}

bool WebExport::run(const QString &projectPath, const QString &folder, QString *error)
{
    // Refused before anything is written; one export at a time into a folder.
    ExportTarget place(folder, ExportTarget::Kind::Folder);
    if (!place.check(projectPath, error))
        return false;
    QDir().mkpath(QFileInfo(place.path()).path());
    if (!place.lock(error))
        return false;
    ShowScript script;
    if (!script.read(projectPath)) {
        *error = script.errorString();
        return false;
    }
    if (!place.checkUses(script, error))
        return false;
    // Reading, the show's folder copy, the media, each page, the agent and the player.
    m_steps = 1 + 1 + 1 + int(script.pages().size()) + 2;
    m_done = 0;
    if (!progress(tr("the project is read"), error))
        return false;
    WebFolder target(place.path());
    if (!target.prepare(error))
        return false;
    const StagedFiles files(target.staging());
    if (!write(script, files, error) || !target.commit(error)) {
        target.discard();
        // A wait cut short by the stop tells of the stop, not of the page.
        if (isCancelled && isCancelled())
            *error = tr("The export was cancelled.");
        return false;
    }
    return true;
}

bool WebExport::write(const ShowScript &script, const StagedFiles &files, QString *error)
{
    // What the show uses of the data folder, each file in its place there,
    // as the pages find them; nothing else of the folder goes out.
    if (!ShowFiles(script).copy(files.root() + u'/' + QLatin1String(ShowFolder), error))
        return false;
    if (!progress(tr("the show's files are copied"), error))
        return false;

    QJsonObject show;
    MouthSprite sprite;
    // Gone, with every page's timeline, once the show's script is written.
    m_timelines = std::make_unique<ScratchFile>(files.root());
    m_timelinePieces.clear();
    const auto dropTimelines = qScopeGuard([this] {
        m_timelines.reset();
        m_timelinePieces.clear();
    });
    if (!writeMedia(script, files, show, error) || !writePages(script, files, sprite, show, error))
        return false;
    if (script.showsAgent()) {
        QJsonObject agent;
        if (!AgentArt::write(
                script.agent(), sprite, files, player(QStringLiteral("agent")), &agent, error))
            return false;
        show[QStringLiteral("agent")] = agent;
    } else {
        show[QStringLiteral("agent")] = QJsonValue::Null;
    }
    if (!progress(tr("the agent is drawn"), error) || !writePlayer(script, files, show, error))
        return false;
    return progress(tr("the player is written"), error);
}

bool WebExport::writeMedia(
    const ShowScript &script, const StagedFiles &files, QJsonObject &show, QString *error)
{
    // Music and video that browsers do not play become files they do; a copy
    // that is not played any more is not kept, so the folder stays small.
    QString played; // the file that plays, relative to the export
    const auto media = [&](const QString &path, MediaConversion::Kind kind) -> QJsonValue {
        if (path.isEmpty())
            return QJsonValue::Null;
        const QString copied = inShow(script, path);
        played = copied;
        if (MediaConversion::playsAsItIs(path, kind))
            return address(copied);
        const QString converted = player(QStringLiteral("media/%1.%2")
                                             .arg(QFileInfo(path).completeBaseName(),
                                                 MediaConversion::convertedExtension(kind)));
        const QString target = files.path(converted, error);
        if (target.isEmpty())
            return QJsonValue::Undefined;
        QString why;
        if (!MediaConversion::convert(path, target, kind, &why)) {
            FolderSwap::remove(target, &why);
            if (onWarning)
                onWarning(why + u' '
                    + (kind == MediaConversion::Kind::Video
                            ? tr("The web page starts without its start video.")
                            : tr("The web page plays without its music.")));
            return QJsonValue::Null;
        }
        QString ignored;
        FolderSwap::remove(files.root() + u'/' + copied, &ignored);
        played = converted;
        return address(converted);
    };
    const QJsonValue music = media(script.music(), MediaConversion::Kind::Sound);
    const QString musicFile = played;
    const QJsonValue video = media(script.startVideo(), MediaConversion::Kind::Video);
    if (music.isUndefined() || video.isUndefined())
        return false;
    // The player plays the music 110 times, at half volume.
    QJsonObject tune {{QStringLiteral("src"), music}, {QStringLiteral("plays"), 110},
        {QStringLiteral("data"), QJsonValue::Null}};
    if (!music.isNull() && !writeMusicData(files, musicFile, tune, error))
        return false;
    show[QStringLiteral("music")] = music.isNull() ? QJsonValue(QJsonValue::Null) : tune;
    show[QStringLiteral("video")] = video;
    return progress(tr("the music and the start video are ready"), error);
}

bool WebExport::writeMusicData(
    const StagedFiles &files, const QString &music, QJsonObject &tune, QString *error)
{
    // Browsers read no file's bytes from the disk but a script's: music that
    // comes along as one loops without a gap. Longer music would take too
    // much memory once decoded; it loops as a file, a moment apart.
    QFile file(files.root() + u'/' + music);
    if (music.isEmpty() || file.size() > MusicDataLimit)
        return true;
    QString why;
    if (!PlainFile::open(file, QIODevice::ReadOnly, &why)) {
        *error = tr("The music \"%1\" could not be read: %2.").arg(music, why);
        return false;
    }
    const QString data = player(QStringLiteral("media/music-data.js"));
    if (!files.write(
            data, "window.orvantaMusicData = \"" + file.readAll().toBase64() + "\";\n", error))
        return false;
    tune[QStringLiteral("data")] = address(data);
    return true;
}

bool WebExport::writePages(const ShowScript &script, const StagedFiles &files, MouthSprite &sprite,
    QJsonObject &show, QString *error)
{
    WebPageReader reader(script.allowedFolders());
    QJsonArray pages;
    QJsonValue welcome;
    const int count = int(script.pages().size());
    for (int i = 0; i < count; ++i) {
        const ShowPage &page = script.pages().at(i);
        WebPageReader::Page read;
        if (!reader.read(page.path, &read, error))
            return false;
        QString relative = inShow(script, page.path);
        if (relative.isEmpty()) {
            // The player's own welcome page comes along beside the player.
            relative = player(QStringLiteral("welcome/") + fileName(page.path));
            const QString target = files.path(relative, error);
            if (target.isEmpty() || !TreeCopy().copyFile(page.path, target, error))
                return false;
        }
        // A picture is shown by its file; a page's own source is written in.
        const WebPageSource::Kind kind = WebPageSource::kindOf(read.contentType);
        QByteArray source;
        if (kind != WebPageSource::Kind::Picture) {
            QFile file(page.path);
            QString why;
            if (!PlainFile::open(file, QIODevice::ReadOnly, &why)) {
                *error = tr("The page \"%1\" could not be read: %2.")
                             .arg(QDir::toNativeSeparators(page.path), why);
                return false;
            }
            source = file.readAll();
        }
        // The page is written beside the player, its addresses leading to its
        // folder; it runs the read-along marks and the bridge to the player.
        const QString written
            = player(page.isWelcome() ? QStringLiteral("pages/welcome.html")
                                      : QStringLiteral("pages/page-%1.html").arg(page.row + 1));
        const QString folder = relative.left(relative.lastIndexOf(u'/'));
        const QDir root(QStringLiteral("/export"));
        const QDir pageFolder(root.filePath(folder));
        const QString base = address(QDir(root.filePath(player(QStringLiteral("pages"))))
                                         .relativeFilePath(pageFolder.path()))
            + u'/';
        const QStringList scripts {address(pageFolder.relativeFilePath(
                                       root.filePath(player(QStringLiteral("read-along.js"))))),
            address(pageFolder.relativeFilePath(
                root.filePath(player(QStringLiteral("page-bridge.js")))))};
        QJsonObject out;
        out[QStringLiteral("title")] = page.isWelcome()
            ? (read.title.isEmpty() ? tr("Welcome page") : read.title)
            : page.title;
        if (!files.write(written,
                WebPageSource::html(kind, source, read.charset, fileName(page.path), base, scripts)
                    .toUtf8(),
                error))
            return false;
        source.clear(); // not kept through a long page's speech
        out[QStringLiteral("src")] = address(written);
        QJsonArray nodes;
        for (const QString &node : std::as_const(read.nodes))
            nodes << int(node.size());
        out[QStringLiteral("nodes")] = nodes;

        const QString step = page.isWelcome()
            ? tr("the welcome page")
            : tr("page %1 of %2").arg(page.row + 1).arg(count - 1);
        if (!writeSpeech(script, files, page, read, sprite, step, out, error))
            return false;
        if (page.isWelcome())
            welcome = out;
        else
            pages << out;
        if (!progress(tr("%1 is ready").arg(step), error))
            return false;
    }
    show[QStringLiteral("welcome")] = welcome;
    show[QStringLiteral("pages")] = pages;
    return true;
}

bool WebExport::writeSpeech(const ShowScript &script, const StagedFiles &files,
    const ShowPage &page, const WebPageReader::Page &read, MouthSprite &sprite, const QString &step,
    QJsonObject &out, QString *error)
{
    // Made, encoded and followed a sentence at a time, so a page of any
    // length takes little memory.
    const QString text = read.readable ? read.text : QString();
    PageSpeech speech(text, script, page);
    // A narration that browsers play is heard from its own copy in the show.
    const QString narration = speech.narration();
    const QString ownVoice = !narration.isEmpty()
            && MediaConversion::playsAsItIs(narration, MediaConversion::Kind::Sound)
        ? inShow(script, narration)
        : QString();
    const QString copied = inShow(script, PageSpeech::narrationOf(page, script));
    if (!copied.isEmpty() && copied != ownVoice) {
        QString ignored;
        FolderSwap::remove(files.root() + u'/' + copied, &ignored);
    }
    const PageTextMap map = speech.isRead() ? PageTextMap(text, read.nodes) : PageTextMap();
    ReadingTimeline timeline(text, map, sprite, files.root());
    const auto keptNot = [&](const QString &why) {
        *error = tr("The reading of %1 could not be kept on the disk: %2.").arg(step, why);
        return false;
    };
    QString why;
    const QString voice
        = player(page.isWelcome() ? QStringLiteral("speech/welcome.ogg")
                                  : QStringLiteral("speech/page-%1.ogg").arg(page.row + 1));
    std::optional<OpusFile> opus;
    qint64 toldMs = 0;
    SpeechRecorder::Sentence sentence;
    while (speech.next(&sentence)) {
        if (ownVoice.isEmpty() && !opus && !sentence.samples.isEmpty()) {
            const QString target = files.path(voice, error);
            if (target.isEmpty() || !opus.emplace().open(target, speech.sampleRate(), error))
                return false;
        }
        if (opus && !opus->add(sentence.samples, error))
            return false;
        if (!timeline.add(sentence, &why))
            return keptNot(why);
        // A long page tells how far its speech has come, and may be stopped.
        if (speech.madeMs() - toldMs >= 60000) {
            toldMs = speech.madeMs();
            if (!tell(tr("%1, %2 minutes of speech").arg(step).arg(toldMs / 60000), error))
                return false;
        }
    }
    if (!speech.error().isEmpty()) {
        *error = speech.error();
        return false;
    }
    if (opus && !opus->finish(error))
        return false;
    const bool voiced = opus || !ownVoice.isEmpty();
    out[QStringLiteral("voice")] = voiced
        ? QJsonValue(address(ownVoice.isEmpty() ? voice : ownVoice))
        : QJsonValue(QJsonValue::Null);
    // Written into the show's script as it is, in place of this mark.
    const qint64 at = m_timelines->size();
    if (!timeline.finish(voiced ? speech.madeMs() : 0, *m_timelines, &why))
        return keptNot(why);
    m_timelinePieces.push_back({at, m_timelines->size() - at});
    out[QStringLiteral("timeline")] = timelineMark(m_timelinePieces.size() - 1);
    return true;
}

bool WebExport::writePlayer(
    const ShowScript &script, const StagedFiles &files, const QJsonObject &data, QString *error)
{
    // The bar's faces as the player draws them, white and, pointed at, amber.
    const QList<std::pair<const char *, Artwork::Glyph>> faces {{"talk", Artwork::Glyph::Talk},
        {"pause", Artwork::Glyph::Pause}, {"resume", Artwork::Glyph::Resume},
        {"back", Artwork::Glyph::Back}, {"next", Artwork::Glyph::Next}};
    for (const auto &[name, glyph] : faces) {
        const QIcon icon = Artwork::icon(glyph);
        const QString normal = player(QStringLiteral("art/%1.png").arg(QLatin1String(name)));
        const QString active = player(QStringLiteral("art/%1-active.png").arg(QLatin1String(name)));
        if (!files.writePng(normal, icon.pixmap(48, QIcon::Normal).toImage(), error)
            || !files.writePng(active, icon.pixmap(48, QIcon::Active).toImage(), error))
            return false;
    }

    // The window's layout as the player makes it, Auto Read's words measured
    // in the bar's type.
    MainLayout layout;
    QCheckBox autoRead(QStringLiteral("Auto Read"));
    autoRead.setStyleSheet(ShowLook::autoReadStyleSheet());
    autoRead.ensurePolished();
    layout.setAutoReadSize(Twips::fromPixels(autoRead.sizeHint()));
    const QSize agent
        = script.showsAgent() ? script.agent().pictures[AgentFormat::Skin].size() : QSize();

    QJsonObject show = data;
    show[QStringLiteral("title")] = script.title();
    show[QStringLiteral("narrowBelow")] = WebLayout::narrowBelow(layout);
    show[QStringLiteral("keys")] = WebLayout::keys();
    const QByteArray head = "// The show, written by Orvaplay "
        + CommandLineOptions::version().toUtf8() + ".\nwindow.orvantaShow = ";
    const QByteArray json = QJsonDocument(show).toJson(QJsonDocument::Compact);

    QString list;
    const QStringList titles = script.pageTitles();
    for (qsizetype i = 0; i < titles.size(); ++i)
        list += QStringLiteral(
            "      <li><button type=\"button\" data-row=\"%1\">%2</button></li>\n")
                    .arg(i)
                    .arg(titles[i].toHtmlEscaped());
    list.chop(1);
    QString style = QStringLiteral("--background-colour: %1; --title-colour: %2; "
                                   "--shadow-colour: %3; --second-colour: %4;")
                        .arg(script.backgroundColour().name(), script.titleColour().name(),
                            script.shadowColour().name(), script.secondTitleColour().name());
    const QString background = inShow(script, script.backgroundPicturePath());
    QString index = QString::fromUtf8(resource(QStringLiteral(":/orvanta/web/index.html")));
    const QList<std::pair<const char *, QString>> fields {
        {"version", CommandLineOptions::version()},
        {"windowTitle", script.windowCaption().toHtmlEscaped()},
        {"title", script.title().toHtmlEscaped()},
        {"secondTitle", script.secondTitle().toHtmlEscaped()},
        {"pageList", list},
        {"firstPageTitle",
            show.value(QStringLiteral("welcome"))
                .toObject()
                .value(QStringLiteral("title"))
                .toString()
                .toHtmlEscaped()},
        {"showStyle", style.toHtmlEscaped()},
        {"backgroundStyle",
            background.isEmpty()
                ? QString()
                : QStringLiteral("background-image: url(&quot;%1&quot;)").arg(address(background))},
    };
    index = fillTemplate(index, fields);

    return files.write(QStringLiteral("index.html"), index.toUtf8(), error)
        && files.write(
            player(QStringLiteral("show.js")),
            [&](CheckedFile &out, QString *why) { return writeShowScript(out, head, json, why); },
            error)
        && files.write(player(QStringLiteral("layout.css")), WebLayout::css(layout, agent), error)
        && files.write(player(QStringLiteral("player.js")),
            resource(QStringLiteral(":/orvanta/web/player.js")), error)
        && files.write(player(QStringLiteral("music.js")),
            resource(QStringLiteral(":/orvanta/web/music.js")), error)
        && files.write(player(QStringLiteral("player.css")),
            resource(QStringLiteral(":/orvanta/web/player.css")), error)
        && files.write(player(QStringLiteral("read-along.js")),
            resource(QStringLiteral(":/orvanta/PageHighlighter.js")), error)
        && files.write(player(QStringLiteral("page-bridge.js")),
            resource(QStringLiteral(":/orvanta/web/page-bridge.js")), error);
}

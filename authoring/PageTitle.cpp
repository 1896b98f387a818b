/*
 * Finds the title in the first part of an HTML file and makes it fit for a project. The bytes are
 * decoded, the first title element is matched, its character references are read, its white space
 * is run together, and the result is shortened if need be. Each failure on the way gives an empty
 * string, which leaves the choice of another title to the caller.
 */
#include "PageTitle.h"

#include "Cp1252.h"
#include "FileSystem.h"
#include "RecordCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// A title stands in the head; a page's first part is enough to find it.
constexpr qint64 HeadBytes = 64 * 1024;

// Works in one pass and does not read its own output again, so "&amp;lt;" becomes "&lt;" and not
// "<". Names are matched with their case.
QString readReferences(const QString &text)
{
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    static const QHash<QString, QString> named {{QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")}, {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("ndash"), QStringLiteral("–")},
        {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("hellip"), QStringLiteral("…")},
        {QStringLiteral("rsquo"), QStringLiteral("’")},
        {QStringLiteral("lsquo"), QStringLiteral("‘")},
        {QStringLiteral("rdquo"), QStringLiteral("”")},
        {QStringLiteral("ldquo"), QStringLiteral("“")},
        {QStringLiteral("copy"), QStringLiteral("©")},
        {QStringLiteral("eacute"), QStringLiteral("é")},
        {QStringLiteral("egrave"), QStringLiteral("è")},
        {QStringLiteral("agrave"), QStringLiteral("à")},
        {QStringLiteral("ccedil"), QStringLiteral("ç")},
        {QStringLiteral("uuml"), QStringLiteral("ü")},
        {QStringLiteral("ouml"), QStringLiteral("ö")},
        {QStringLiteral("auml"), QStringLiteral("ä")}};
    QString out;
    qsizetype at = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the last reference and this one unchanged.
        out += QStringView(text).mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        QString replacement = m.captured(0); // unknown names stay as written
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogates, numbers above 0x10FFFF and numbers too big for uint are no
            // characters, so those references stay as written. "&#233;" and "&#xE9;" both give
            // "é".
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else if (named.contains(name)) {
            replacement = named.value(name);
        }
        out += replacement;
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

// Cut at a word so that it fits a record, with "…" to show something was left off.
QString fitted(const QString &title)
{
    // Measured in encoded bytes, as the record's limit is, not in QString characters.
    const auto fits = [](const QString &t) {
        return Cp1252::fromUnicode(t).size() <= RecordCodec::MaxTextBytes;
    };
    if (fits(title))
        return title;
    QString cut = title;
    // Drops the last word until the rest fits with its "…". With room for 10 bytes, "Reading the
    // map" becomes "Reading the", then "Reading", and ends as "Reading…". Without a space after
    // the first character one character goes at a time, so the loop always comes to an end.
    while (!cut.isEmpty() && !fits(cut + QStringLiteral("…"))) {
        const qsizetype space = cut.lastIndexOf(u' ');
        cut = space > 0 ? cut.left(space) : cut.chopped(1);
    }
    return cut.trimmed() + QStringLiteral("…");
}

} // namespace

namespace PageTitle {

QString of(const QString &path)
{
    static const QStringList pages {
        QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("xhtml")};
    if (!pages.contains(FileSystem::GetExtensionName(path).toLower()))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = file.read(HeadBytes);
    // The page's own charset when it names one, else UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(head);
    // The decoder is invalid when the page names a charset that Qt does not support.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(head);
    // Attributes need white space before them, so "<titles>" does not match. The shortest match
    // stops at the first end tag, and the dot takes in line breaks for titles written over several
    // lines.
    static const QRegularExpression title(QStringLiteral("<title(?:\\s[^>]*)?>(.*?)</title\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(text);
    if (!m.hasMatch())
        return QString();
    // References are read before white space is run together, so a space or line break written as
    // a reference is tidied too.
    const QString found = readReferences(m.captured(1)).simplified();
    return found.isEmpty() ? QString() : fitted(found);
}

} // namespace PageTitle

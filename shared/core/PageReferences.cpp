#include "PageReferences.h"

#include "Cp1252.h"
#include "FsPath.h"
#include "PlainFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString shownPath(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.generic_string()));
}

// As a browser decodes the file: by the charset it names, else as UTF-8,
// else as Windows-1252, which browsers take for an unlabelled page.
QString decoded(const QByteArray &bytes)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (decoder.isValid()) {
        QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    return Cp1252::toUnicode(bytes);
}

QString withoutEntities(QString value)
{
    if (!value.contains(u'&'))
        return value;
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|quot|apos|lt|gt|nbsp);?"));
    QString out;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(value); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(value).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        char32_t c = 0;
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            c = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#'))
            c = name.mid(1).toUInt();
        else
            c = name == u"amp"    ? U'&'
                : name == u"quot" ? U'"'
                : name == u"apos" ? U'\''
                : name == u"lt"   ? U'<'
                : name == u"gt"   ? U'>'
                                  : U'\u00a0';
        out += QString::fromUcs4(&c, 1);
        last = m.capturedEnd();
    }
    return out + value.mid(last);
}

// Text with its comments blanked out; an unclosed one runs to the end.
QString withoutComments(const QString &text, QStringView open, QStringView close)
{
    QString out;
    qsizetype at = 0;
    for (qsizetype start; (start = text.indexOf(open, at)) >= 0;) {
        out += QStringView(text).mid(at, start - at);
        out += u' ';
        const qsizetype end = text.indexOf(close, start + open.size());
        if (end < 0)
            return out;
        at = end + close.size();
    }
    return at == 0 ? text : out + text.mid(at);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

struct Tag
{
    QString name; // in lower case
    QString attributes;
    qsizetype end = 0; // just after its ">"
};

// The tag that opens at text[at] (a "<"): false when none does. A quoted
// value may hold ">"; one left open ends at the next ">", as no page is
// read to its end for one stray quote.
bool readTag(const QString &text, qsizetype at, Tag *tag)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    if (i >= n || !isAsciiLetter(text[i]))
        return false;
    while (i < n && (isAsciiLetter(text[i]) || text[i].isDigit() || text[i] == u'-'))
        ++i;
    tag->name = text.mid(at + 1, i - at - 1).toLower();
    const qsizetype from = i;
    constexpr qsizetype LongestValue = 64 * 1024;
    QChar quote;
    qsizetype quoteAt = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (i - quoteAt > LongestValue)
                break;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            quoteAt = i;
        } else if (c == u'>') {
            break;
        }
    }
    if (i >= n || text[i] != u'>' || !quote.isNull()) {
        i = text.indexOf(u'>', from);
        if (i < 0)
            return false;
    }
    tag->attributes = text.mid(from, i - from);
    tag->end = i + 1;
    return true;
}

// The addresses of a srcset: each candidate's address, before its width or density.
QStringList srcsetAddresses(const QString &value)
{
    QStringList addresses;
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        while (i < n && (value[i].isSpace() || value[i] == u','))
            ++i;
        const qsizetype start = i;
        while (i < n && !value[i].isSpace())
            ++i;
        QString address = value.mid(start, i - start);
        const bool ended = address.endsWith(u',');
        while (address.endsWith(u','))
            address.chop(1);
        if (!address.isEmpty())
            addresses.append(address);
        if (!ended) {
            while (i < n && value[i] != u',')
                ++i;
        }
    }
    return addresses;
}

class Scan
{
public:
    explicit Scan(const fs::path &pageFolder)
        : m_folder(pageFolder)
    {
        std::error_code ec;
        m_realFolder = fs::canonical(pageFolder, ec);
    }

    // A file not to count, nor read again: the page itself.
    void skip(const fs::path &path) { m_seen.insert(QByteArray::fromStdString(path.string())); }
    void page(const QString &text, const fs::path &base);
    void sheet(const QString &text, const fs::path &base);
    // Reads the sheets and framed pages the page brings in, and theirs, each once.
    void follow();

    QList<PageReferences::Reference> found;

private:
    void add(const QString &address, const fs::path &base, bool isSheet);
    std::optional<PageReferences::Reference> classify(const QString &address, const fs::path &base);

    fs::path m_folder;
    fs::path m_realFolder;
    QSet<QByteArray> m_seen;
    QSet<QByteArray> m_asked;
    QList<fs::path> m_sheets;
    QList<fs::path> m_pages;
};

void Scan::page(const QString &html, const fs::path &base)
{
    const QString text = withoutComments(html, u"<!--", u"-->");
    static const QRegularExpression attribute(
        QStringLiteral("([^\\s\"'>/=]+)(?:\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+)))?"));
    qsizetype at = 0;
    // Tag by tag, by hand: a pattern over the whole of a large page costs far
    // more than one pass.
    while ((at = text.indexOf(u'<', at)) >= 0) {
        Tag tag;
        if (!readTag(text, at, &tag)) {
            ++at;
            continue;
        }
        at = tag.end;
        const QString &name = tag.name;
        QString rel;
        QString href;
        for (auto it = attribute.globalMatch(tag.attributes); it.hasNext();) {
            const auto a = it.next();
            const QString key = a.captured(1).toLower();
            const QString value = withoutEntities(a.captured(2) + a.captured(3) + a.captured(4));
            if (key == u"src" || key == u"poster" || key == u"background"
                || (key == u"data" && name == u"object"))
                add(value, base, false);
            else if (key == u"srcset")
                for (const QString &address : srcsetAddresses(value))
                    add(address, base, false);
            else if (key == u"style")
                sheet(value, base);
            else if (key == u"href")
                href = value;
            else if (key == u"rel")
                rel = value.toLower();
        }
        // A link to another page is a way on through the show, not a file it uses.
        const QString target = href.section(u'#', 0, 0).section(u'?', 0, 0);
        if (!href.isNull() && !PageReferences::isWebPage(target))
            add(href, base, name == u"link" && rel.split(u' ').contains(u"stylesheet"));
        // What these hold is not markup; a style element's is a style sheet.
        if (name == u"script" || name == u"style" || name == u"textarea") {
            const qsizetype end
                = text.indexOf(QStringLiteral("</") + name, at, Qt::CaseInsensitive);
            const qsizetype stop = end < 0 ? text.size() : end;
            if (name == u"style")
                sheet(text.mid(at, stop - at), base);
            at = stop;
        }
    }
}

void Scan::sheet(const QString &css, const fs::path &base)
{
    const QString text = withoutComments(css, u"/*", u"*/");
    static const QRegularExpression import(
        QStringLiteral("@import\\s+(?:url\\(\\s*)?(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"');]+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = import.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m.captured(1) + m.captured(2) + m.captured(3), base, true);
    }
    static const QRegularExpression url(
        QStringLiteral("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\\s]*))\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = url.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m.captured(1) + m.captured(2) + m.captured(3), base, false);
    }
}

void Scan::follow()
{
    // Each file read once, so sheets that import each other end.
    for (qsizetype p = 0, s = 0; p < m_pages.size() || s < m_sheets.size();) {
        const bool isPage = p < m_pages.size();
        const fs::path file = isPage ? m_pages[p++] : m_sheets[s++];
        QByteArray bytes;
        if (!PlainFile::read(file, &bytes, nullptr))
            continue;
        if (isPage)
            page(decoded(bytes), file.parent_path());
        else
            sheet(decoded(bytes), file.parent_path());
    }
}

void Scan::add(const QString &address, const fs::path &base, bool isSheet)
{
    // A page may name one picture a thousand times: each is looked up once.
    const QByteArray asked = QByteArray::fromStdString(base.string()) + '\n' + address.toUtf8();
    if (m_asked.contains(asked))
        return;
    m_asked.insert(asked);
    const auto reference = classify(address, base);
    if (!reference)
        return;
    // By bytes: names that are no UTF-8 differ even where their text would not.
    const QByteArray key = reference->path.empty()
        ? reference->shown.toUtf8()
        : QByteArray::fromStdString(reference->path.string());
    if (m_seen.contains(key))
        return;
    m_seen.insert(key);
    found.append(*reference);
    // Only what travels with the page is read: nothing outside ever is. A
    // page shown in a frame of it uses its own files.
    if (reference->place != PageReferences::Place::Inside)
        return;
    if (isSheet || reference->path.extension() == ".css")
        m_sheets.append(reference->path);
    else if (PageReferences::isWebPage(
                 QFile::decodeName(QByteArray::fromStdString(reference->path.filename().string()))))
        m_pages.append(reference->path);
}

std::optional<PageReferences::Reference> Scan::classify(
    const QString &written, const fs::path &base)
{
    using Place = PageReferences::Place;
    QString address = written.trimmed();
    // As browsers read an address: tabs and line breaks dropped, "\" taken for "/".
    address.remove(u'\t');
    address.remove(u'\n');
    address.remove(u'\r');
    address.replace(u'\\', u'/');
    address = address.section(u'#', 0, 0).section(u'?', 0, 0);
    if (address.isEmpty())
        return std::nullopt; // the page itself, or a place in it

    PageReferences::Reference reference;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const auto m = scheme.match(address);
    if (m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (name.size() == 1) {
            // A Windows drive: a path on the machine the page was made on.
            reference.place = Place::Absolute;
            reference.shown = written.trimmed();
            return reference;
        }
        if (name != u"file")
            return std::nullopt;
        address = address.mid(5);
        if (address.startsWith(u"//")) {
            const qsizetype slash = address.indexOf(u'/', 2);
            const QString host = address.mid(2, slash < 0 ? -1 : slash - 2);
            if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
                return std::nullopt; // a file of another machine
            address = slash < 0 ? QStringLiteral("/") : address.mid(slash);
        }
    } else if (address.startsWith(u"//")) {
        return std::nullopt; // another host, by the page's own scheme
    }

    const QByteArray bytes = QByteArray::fromPercentEncoding(address.toUtf8());
    if (bytes.startsWith('/')) {
        reference.place = Place::Absolute;
        reference.path = fs::path(bytes.toStdString()).lexically_normal();
        reference.shown = QFile::decodeName(bytes);
        return reference;
    }
    reference.path = (base / fs::path(bytes.toStdString())).lexically_normal();
    const fs::path relative = reference.path.lexically_relative(m_folder);
    reference.shown = shownPath(relative);
    if (relative.empty() || *relative.begin() == "..") {
        reference.place = Place::Outside;
        return reference;
    }
    if (relative == ".")
        return std::nullopt; // the page's folder itself
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(reference.path, ec);
    if (ec || m_realFolder.empty() || !FsPath::isInside(real, m_realFolder)) {
        reference.place = Place::Outside; // a link that leads out
        return reference;
    }
    reference.relative = relative;
    const fs::file_status status = fs::status(real, ec);
    if (fs::is_directory(status))
        return std::nullopt; // a folder is no file to copy
    reference.place = fs::is_regular_file(status) ? Place::Inside : Place::Missing;
    return reference;
}

} // namespace

bool PageReferences::isWebPage(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash)
        return false;
    const QString extension = path.mid(dot + 1).toLower();
    return extension == u"htm" || extension == u"html";
}

QList<PageReferences::Reference> PageReferences::of(const std::filesystem::path &pagePath)
{
    QByteArray bytes;
    if (!PlainFile::read(pagePath, &bytes, nullptr))
        return {};
    std::error_code ec;
    const fs::path page = fs::absolute(pagePath, ec).lexically_normal();
    Scan scan(page.parent_path());
    scan.skip(page);
    scan.page(decoded(bytes), page.parent_path());
    scan.follow();
    return scan.found;
}

QString PageReferences::problem(const QString &pageName, const Reference &reference)
{
    switch (reference.place) {
    case Place::Inside:
        return QString();
    case Place::Outside:
        return tr("%1 uses %2, which is outside the page's folder and is not copied")
            .arg(pageName, reference.shown);
    case Place::Absolute:
        return tr("%1 uses %2, which is given by its full path and is not copied")
            .arg(pageName, reference.shown);
    case Place::Missing:
        break;
    }
    return tr("%1 uses %2, which cannot be found and is not copied").arg(pageName, reference.shown);
}

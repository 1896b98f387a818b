#include "WebPageSource.h"

#include "Cp1252.h"
#include "TextLayout.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

WebPageSource::Kind WebPageSource::kindOf(const QString &contentType)
{
    if (contentType.startsWith(u"image/"))
        return Kind::Picture;
    if (contentType.startsWith(u"text/") && contentType != u"text/html")
        return Kind::Text;
    // Also the result for types of neither family, such as application/xhtml+xml, and for an empty
    // one.
    return Kind::Html;
}

QString WebPageSource::decode(const QByteArray &bytes, const QString &charset)
{
    QStringDecoder decoder(charset.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || charset.isEmpty())
        return Cp1252::toUnicode(bytes);
    QString text = decoder(bytes);
    // A byte order mark left in front would keep the anchored doctype pattern in html from
    // matching.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

QString WebPageSource::html(Kind kind, const QByteArray &bytes, const QString &charset,
    const QString &fileName, const QString &base, const QStringList &scripts)
{
    // The first character set named is the one a browser takes.
    QString baseElement
        = QStringLiteral("<meta charset=\"utf-8\"><base href=\"%1\">").arg(base.toHtmlEscaped());
    for (const QString &script : scripts)
        baseElement += QStringLiteral("<script src=\"%1\"></script>").arg(script.toHtmlEscaped());
    switch (kind) {
    case Kind::Picture:
        // As the page view shows a picture alone: centred on near black,
        // made smaller to fit.
        return QStringLiteral("<!DOCTYPE html><html><head>%1<meta name=\"viewport\" "
                              "content=\"width=device-width, minimum-scale=0.1\"><title>%2</title>"
                              "</head><body style=\"margin: 0px; height: 100%; background-color: "
                              "rgb(14, 14, 14);\"><img style=\"display: block; position: absolute; "
                              "inset: 0; margin: auto; user-select: none; max-width: 100%; "
                              "max-height: 100%; background-color: hsl(0, 0%, 90%);\" "
                              "src=\"%3\" alt=\"\"></body></html>")
            .arg(baseElement, fileName.toHtmlEscaped(),
                QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
    case Kind::Text: {
        // The page view's document of a text file, in the type and size of
        // an HTML page's body text; laid-out text keeps its letters' widths.
        const QString text = decode(bytes, charset);
        const QString type = TextLayout::isLaidOut(text)
            ? QStringLiteral("\"DejaVu Sans Mono\", \"Noto Sans Mono\", Menlo, Consolas, monospace")
            : QStringLiteral("\"DejaVu Sans\", \"Noto Sans\", Verdana, \"Segoe UI\", Arial, "
                             "sans-serif");
        return QStringLiteral("<html><head>%1</head><body><pre style=\"word-wrap: break-word; "
                              "white-space: pre-wrap; font-family: %2; font-size: 1rem; "
                              "line-height: 1.5;\">%3</pre></body></html>")
            .arg(baseElement, type.toHtmlEscaped(), text.toHtmlEscaped());
    }
    case Kind::Html:
        break;
    }
    // After the document type, if any: before it, the page would be drawn
    // in quirks mode when it asks for standards.
    QString source = decode(bytes, charset);
    static const QRegularExpression doctype(QStringLiteral("^\\s*(<!--.*?-->\\s*)*<!doctype[^>]*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = doctype.match(source);
    source.insert(m.hasMatch() ? m.capturedEnd() : 0, baseElement);
    return source;
}

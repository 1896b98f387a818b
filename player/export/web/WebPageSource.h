#pragma once

#include <QByteArray>
#include <QString>

// A page as the web player writes it into its page frame, so that its text
// can be marked while the agent reads: an HTML page is its own source, a text
// file the document the page view makes of one, a picture the page view's
// picture document. Each begins by telling where its relative addresses lead.
class WebPageSource
{
public:
    enum class Kind { Html, Text, Picture };

    // By the type the page view gave the loaded page ("text/html", ...).
    static Kind kindOf(const QString &contentType);

    // The page's bytes decoded as the page view decoded them (charset: its
    // document's character set); base: the folder of the page's files,
    // relative to index.html and ending in "/".
    static QString html(Kind kind, const QByteArray &bytes, const QString &charset,
        const QString &fileName, const QString &base);

    // The text of bytes in the named character set; Windows-1252 when unknown.
    static QString decode(const QByteArray &bytes, const QString &charset);
};

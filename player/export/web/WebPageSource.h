#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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
    // document's character set), to be written as UTF-8; base: the folder of
    // the page's files, relative to where the page is written and ending in
    // "/"; scripts: the addresses, relative to base, of scripts the page
    // runs before its own.
    static QString html(Kind kind, const QByteArray &bytes, const QString &charset,
        const QString &fileName, const QString &base, const QStringList &scripts = {});

    // The text of bytes in the named character set; Windows-1252 when unknown.
    static QString decode(const QByteArray &bytes, const QString &charset);
};

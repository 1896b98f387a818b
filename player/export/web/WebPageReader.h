#pragma once

#include "PageText.h"

#include <QString>
#include <QStringList>

class PageHighlighter;

// Reads each page the way the player shows it, for the web page: the text the
// agent reads aloud, the page's type, character set and title as the page
// view took them, and its text nodes as the read-along marks find them.
class WebPageReader
{
public:
    struct Page
    {
        // False when the page view gave no text: the page is shown, not read.
        bool readable = false;
        QString text;
        QString contentType;
        QString charset;
        QString title;
        QStringList nodes;
    };

    explicit WebPageReader(const QStringList &allowedFolders);
    ~WebPageReader();

    // False, with *error naming the page, when it does not load.
    bool read(const QString &path, Page *page, QString *error);

private:
    PageText m_pages;
    PageHighlighter *m_marks;
};

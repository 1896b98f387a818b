#pragma once

#include "SlideText.h"

// Groups a slide's words, as the PDF's text analysis gives them in reading
// order, into lines and blocks, and finds the slide's heading. A block ends
// where the text moves up (the next column), its size changes, a wider gap
// than a line's opens, or a list item begins, so that each is read as a
// sentence of its own.
class SlideLayout
{
public:
    struct Word
    {
        QString text;
        QRectF box;
        // The last word of its line.
        bool endsLine = false;
    };

    static SlideText arrange(const QList<Word> &words);

    // The first line of the largest text in the upper part of the slide; ""
    // when no text stands there.
    static QString heading(const SlideText &text, qreal slideHeight);

    // Whether a line that begins with this word starts a list item.
    static bool isBullet(const QString &word);
};

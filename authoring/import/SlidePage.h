#pragma once

#include "SlideText.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <QString>

// Writes a slide as a web page: the slide's picture, fitted into the view
// whatever its size, with the slide's words laid over it in a transparent text
// layer, each word drawn where the slide has it and stretched to its box. The
// page's text is thus the slide's, in reading order: what is read aloud, and
// what the read-along marks find on the slide. Lines stand on lines of their
// own and blocks in paragraphs, so a heading is read as a sentence of its own.
// Measures text with the layer's font, so it must be made on the thread of
// the application object.
class SlidePage
{
public:
    SlidePage();

    // size: the slide's size in CSS pixels; picture: the picture's path
    // relative to the page, with "/" between folders.
    QByteArray html(
        const QString &title, QSizeF size, const QString &picture, const SlideText &text) const;

    // The layer's font family, as the page names it first.
    static QString fontFamily();

private:
    QString wordSpan(const SlideWord &word, qreal lineTop) const;

    QFont m_font;
    QFontMetricsF m_metrics;
    // Height of the font's glyph boxes, per pixel of its size.
    qreal m_boxHeight;
};

/*
 * Builds the HTML page of one slide: its picture, and over it the words as transparent text.
 * Positions and sizes in the text layer are multiples of the CSS variable --u, so text and picture
 * scale together with the window. The constructor measures the font once; wordSpan() derives each
 * word's font size and stretch from those metrics, and html() sets the words into lines and
 * blocks.
 */
#include "SlidePage.h"

namespace {

// Text is measured at this size; widths grow with the size.
constexpr int MeasureSize = 100;

QString number(qreal value)
{
    // Fixed notation with a dot in any locale, as CSS needs.
    return QString::number(value, 'f', 2);
}

// A length in the slide's own pixels, which grow and shrink with the view.
QString units(qreal value)
{
    return QStringLiteral("calc(%1*var(--u))").arg(number(value));
}

} // namespace

SlidePage::SlidePage()
    : m_font(fontFamily())
    , m_metrics(m_font)
{
    m_font.setPixelSize(MeasureSize);
    // Hinting would round glyph widths at this size, and they would no longer scale evenly to
    // others.
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setKerning(true);
    // Metrics keep the font as it was when they were made, so they are made again after the
    // settings above.
    m_metrics = QFontMetricsF(m_font);
    // Glyph box height per pixel of font size: ascent 93 and descent 24 give 1.17. html() also
    // uses it as the line height.
    m_boxHeight = (m_metrics.ascent() + m_metrics.descent()) / MeasureSize;
}

QString SlidePage::fontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QString SlidePage::wordSpan(const SlideWord &word, qreal lineTop) const
{
    const QRectF box = word.box;
    // The glyph boxes of the word fill its box's height...
    const qreal size = qMax(box.height() / m_boxHeight, 1.0);
    // With a box 60 wide and 23.4 high and m_boxHeight 1.17, the size is 20; an advance of 250 at
    // size 100 becomes 50, so the stretch is 1.2.
    const qreal width = m_metrics.horizontalAdvance(word.text) * size / MeasureSize;
    // ...and the word is stretched to its width.
    const qreal stretch = width > 0 ? qBound(0.05, box.width() / width, 20.0) : 1.0;
    // A transform does not change the layout, so the box's width is set as well; the words after
    // it depend on it for their place.
    QString style = QStringLiteral("font-size:%1;width:%2;transform:scaleX(%3)")
                        .arg(units(size), units(box.width()), QString::number(stretch, 'f', 4));
    if (box.top() - lineTop > 0.01)
        style += QStringLiteral(";margin-top:%1").arg(units(box.top() - lineTop));
    return QStringLiteral("<span class=\"w\" style=\"%1\">%2</span>")
        .arg(style, word.text.toHtmlEscaped());
}

QByteArray SlidePage::html(
    const QString &title, QSizeF size, const QString &picture, const SlideText &text) const
{
    // For a 960x540 slide in a 1920x1200 window, --u is the smaller of 2 and 2.22 pixels, so the
    // whole slide fits. The arguments are filled in together, so a "%2" in a title stays as it is.
    QString page
        = QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width\">\n"
            "<title>%1</title>\n<style>\n"
            "html, body { margin: 0; height: 100%; overflow: hidden; background: #fff; }\n"
            "body { display: flex; align-items: center; justify-content: center; }\n"
            ".slide { --u: min(calc(100vw / %2), calc(100vh / %3)); position: relative;"
            " flex: none; width: calc(%2 * var(--u)); height: calc(%3 * var(--u)); }\n"
            ".slide img { position: absolute; left: 0; top: 0; width: 100%; height: 100%; }\n"
            ".text { position: absolute; left: 0; top: 0; color: transparent;"
            " font-family: \"%4\", sans-serif; font-kerning: normal; }\n"
            ".text p { margin: 0; }\n"
            ".l { position: absolute; white-space: nowrap; line-height: 0; }\n"
            ".w, .g { display: inline-block; vertical-align: top; }\n"
            ".w { line-height: %5; transform-origin: 0 0; }\n"
            ".g { white-space: pre; }\n"
            "</style>\n</head>\n<body>\n<div class=\"slide\">"
            "<img src=\"%6\" width=\"%7\" height=\"%8\" alt=\"\">\n")
              .arg(title.toHtmlEscaped(), number(size.width()), number(size.height()), fontFamily(),
                  QString::number(m_boxHeight, 'f', 4), picture.toHtmlEscaped(),
                  QString::number(qRound(size.width())), QString::number(qRound(size.height())));
    if (!text.isEmpty()) {
        // No white space between the layer's elements: every character of it is read.
        page += QStringLiteral("<div class=\"text\">");
        for (const SlideBlock &block : text) {
            page += QStringLiteral("<p>");
            for (const SlideLine &line : block.lines) {
                const QRectF box = line.box();
                page += QStringLiteral("<span class=\"l\" style=\"left:%1;top:%2\">")
                            .arg(units(box.left()), units(box.top()));
                for (qsizetype i = 0; i < line.words.size(); ++i) {
                    const SlideWord &word = line.words.at(i);
                    if (i > 0) {
                        const QRectF before = line.words.at(i - 1).box;
                        // A real space keeps the words apart when read, as wide as the distance
                        // between their boxes; overlapping boxes give 0, not a negative width.
                        page += QStringLiteral("<span class=\"g\" style=\"width:%1\"> </span>")
                                    .arg(units(qMax(0.0, word.box.left() - before.right())));
                    }
                    page += wordSpan(word, box.top());
                }
                page += QStringLiteral("</span>");
            }
            page += QStringLiteral("</p>");
        }
        page += QStringLiteral("</div>\n");
    }
    page += QStringLiteral("</div>\n</body>\n</html>\n");
    return page.toUtf8();
}

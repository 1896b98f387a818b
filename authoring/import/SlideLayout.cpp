#include "SlideLayout.h"

#include <QtMath>

namespace {

// Headings stand in the upper part of a slide.
constexpr qreal HeadingZone = 0.4;

bool startsBlock(const SlideLine &previous, const SlideLine &line)
{
    const QRectF a = previous.box();
    const QRectF b = line.box();
    const qreal taller = qMax(a.height(), b.height());
    if (qAbs(a.height() - b.height()) > 0.2 * taller)
        return true;
    // Text that goes back up is the next column or a box of its own.
    if (b.top() < a.top() + 0.5 * a.height())
        return true;
    if (b.top() - a.bottom() > 0.8 * taller)
        return true;
    // A line beside the one before, not under it.
    if (b.left() > a.right() || b.right() < a.left())
        return true;
    return SlideLayout::isBullet(line.words.constFirst().text);
}

} // namespace

bool SlideLayout::isBullet(const QString &word)
{
    static const QString bullets = QStringLiteral("\u2022\u25E6\u25AA\u25AB\u25CF\u25CB\u25A0\u25A1"
                                                  "\u2023\u2043\u2013\u2014\u27A2\u2713\u2714-*>");
    return word.size() == 1 && bullets.contains(word.at(0));
}

SlideText SlideLayout::arrange(const QList<Word> &words)
{
    QList<SlideLine> lines;
    SlideLine current;
    for (const Word &word : words) {
        current.words.append({word.text, word.box});
        if (word.endsLine) {
            lines.append(current);
            current = SlideLine();
        }
    }
    if (!current.words.isEmpty())
        lines.append(current);

    SlideText text;
    for (const SlideLine &line : lines) {
        if (text.isEmpty() || startsBlock(text.constLast().lines.constLast(), line))
            text.append(SlideBlock());
        text.last().lines.append(line);
    }
    return text;
}

QString SlideLayout::heading(const SlideText &text, qreal slideHeight)
{
    const SlideLine *best = nullptr;
    for (const SlideBlock &block : text) {
        for (const SlideLine &line : block.lines) {
            if (line.box().top() > HeadingZone * slideHeight)
                continue;
            // The first of equally large lines; a hair's difference is the same size.
            if (!best || line.box().height() > best->box().height() * 1.05)
                best = &line;
        }
    }
    return best ? best->text() : QString();
}

#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// The words of one slide as its text layer lays them out, in reading order:
// blocks (a heading, a paragraph, a list item, a column's run of lines) of
// lines of words, each word with its box on the slide in CSS pixels.
struct SlideWord
{
    QString text;
    QRectF box;
};

struct SlideLine
{
    QList<SlideWord> words;

    // The union of the words' boxes.
    QRectF box() const
    {
        QRectF united;
        for (const SlideWord &word : words)
            united = united.isNull() ? word.box : united.united(word.box);
        return united;
    }
    QString text() const
    {
        QStringList texts;
        for (const SlideWord &word : words)
            texts.append(word.text);
        return texts.join(u' ');
    }
};

struct SlideBlock
{
    QList<SlideLine> lines;
};

using SlideText = QList<SlideBlock>;

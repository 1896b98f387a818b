#pragma once

#include "PageTextMap.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class PageView;

// Marks a sentence and a word in a page view: soft boxes behind the sentence,
// stronger ones behind the word, drawn in a layer of their own over the page
// (the page's content and layout stay as they are) and scrolled into view.
// Its script runs in the application's own script world, out of reach of the
// page's scripts. Places are text nodes as prepare() found them; marks only
// ever go to the document prepared.
class PageHighlighter : public QObject
{
    Q_OBJECT
public:
    // The script world of the marks: Qt's own, which no page script reaches.
    static const quint32 World;

    explicit PageHighlighter(PageView *view);

    // Finds the text nodes the page shows, in order, and hands their texts to
    // `done` (none when the page shows no text or does not answer). Drops
    // the marks of an earlier preparation.
    void prepare(std::function<void(const QStringList &nodeTexts)> done);
    // Marks the sentence and the word; either may be invalid. Returns the
    // number shown() answers with, 0 when no page is prepared.
    int show(const PageTextMap::Range &sentence, const PageTextMap::Range &word);
    // Takes every mark away; the page is as it was.
    void clear();
    bool isShowing() const { return m_showing; }
    // Whether the marks last shown set the page scrolling: it then draws for
    // a while (a smooth scroll), otherwise once.
    bool scrolls() const { return m_scrolls; }

    // What the page shows now, as tests and benchmarks read it back.
    struct State
    {
        bool layer = false;
        int marks = 0;
        QString word;
        QString sentence;
        bool wordInView = false;
        // Where the sentence's leftmost mark begins, in the view; -1 with no sentence.
        qreal sentenceLeft = -1;
        // What the word's mark covers, in the view; null with no word.
        QRectF wordBox;
    };
    void readState(std::function<void(const State &)> done);

signals:
    // The page has drawn the marks of a show(): the texts as the page has them,
    // empty when the document prepared is gone.
    void shown(int mark, const QString &word, const QString &sentence);

private:
    void run(const QString &call, std::function<void(const QVariant &)> done);

    QPointer<PageView> m_view;
    QString m_token;
    bool m_showing = false;
    bool m_scrolls = false;
    // Answers of an earlier preparation are not for us.
    int m_generation = 0;
    int m_lastMark = 0;
};

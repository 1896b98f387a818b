#pragma once

#include "HeardWord.h"
#include "PageTextMap.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>

class PageHighlighter;
class PageView;
class QAction;
class SpeechControl;

// Read-along: while the agent reads the page aloud, the sentence being heard
// and the word being heard are marked in the page view, and follow the voice
// through pause, resume and reset. Words are placed by where the speech
// engine says they are in the text, tied to the page's text nodes; a page
// change, the end of the reading or the option turned off takes every mark away.
class ReadAlong : public QObject
{
    Q_OBJECT
public:
    explicit ReadAlong(PageView *view);

    bool isOn() const { return m_on; }
    // Saved for later runs, and honoured at once.
    void setOn(bool on);
    // The checkable menu entry that switches it.
    QAction *toggleAction() const { return m_action; }

    // Which document the page view shows; a text taken from one page is not
    // marked in the next.
    int page() const { return m_page; }
    // The voice now speaks `text`, taken from the page when page() was `page`.
    void follow(const QString &text, int page);

    PageHighlighter *highlighter() const { return m_marks; }

signals:
    // The page shows the mark of a heard word: the word as the page has it.
    void marked(const HeardWord &heard, const QString &pageWord);

private:
    void stop();
    void prepare();
    void mapped(PageTextMap map);
    void update();

    PageHighlighter *m_marks;
    QAction *m_action;
    bool m_on;
    int m_page = 0;
    QString m_text;
    bool m_prepared = false;
    bool m_preparing = false;
    // Counts the texts followed, so that a map made for an earlier one is dropped.
    int m_mapping = 0;
    PageTextMap m_map;
    QPointer<SpeechControl> m_voice;
    QMetaObject::Connection m_listening;
    // Marks asked of the page and not yet drawn, by number.
    std::deque<std::pair<int, HeardWord>> m_waiting;
};

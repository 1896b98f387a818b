#pragma once

#include "HeardWord.h"
#include "PageTextMap.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>

class PageHighlighter;
class PageText;
class PageView;

// Pictures of a page as the player's page view shows it while the agent
// reads: the page with the sentence and the word being heard marked, drawn
// by the player's own read-along marks. The page view lives off screen; a
// picture is taken once the engine has drawn the page anew, only when the
// marked word changes.
class PageCapture : public QObject
{
    Q_OBJECT
public:
    PageCapture(const QStringList &allowedFolders, const QSize &viewSize);
    ~PageCapture() override;

    // Shows the page; *text gets what the agent reads. False, with *error,
    // when the page does not load or gives no text.
    bool load(const QString &path, QString *text, QString *error);
    // Only the text the agent reads of the page, as load() gives it; the
    // page is left to be load()ed before its pictures are taken.
    bool textOf(const QString &path, QString *text, QString *error);

    // The page with `heard` marked in it (an invalid word: nothing marked).
    // The same place as the last time gives the last picture again.
    QImage picture(const HeardWord &heard);

    // How many pictures were taken since the page loaded.
    int taken() const { return m_taken; }

private:
    void watchDrawing();
    bool prepareMarks();
    void waitForDrawing(int framesBefore, int firstMs, int stillMs);
    QImage take();

    PageText *m_pages;
    PageHighlighter *m_marks;
    QString m_text;
    PageTextMap m_map;
    bool m_marksReady = false;
    HeardWord m_shownWord;
    QImage m_last;
    int m_taken = 0;
    QPointer<QObject> m_scene;
    std::atomic<int> m_drawn {0};
};

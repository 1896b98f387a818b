#pragma once

#include "HeardWord.h"
#include "PageTextMap.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class PageHighlighter;
class QEventLoop;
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
    // Begins loading the page, for a load() of it later: the engine loads
    // and draws it meanwhile, while the program waits on another.
    void preload(const QString &path);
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
    // The first drawing after framesBefore, then until the page has not
    // been drawn for stillMs.
    void waitForDrawing(int framesBefore, int firstMs, int stillMs);
    void drawn();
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
    int m_drawn = 0;
    // The drawings made before the page last loaded had loaded.
    int m_drawnBeforeLoad = 0;
    QElapsedTimer m_clock;
    qint64 m_lastDrawnMs = 0;
    QPointer<QEventLoop> m_waiting;
};

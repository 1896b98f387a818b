#include "PageCapture.h"

#include "PageHighlighter.h"
#include "PageText.h"
#include "PageView.h"
#include "StopRequest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A page redrawn after a mark waits at most this long for the engine; marks
// that scroll the page (smoothly) are taken once it stands still, the others
// at the engine's first drawing of them.
constexpr int FirstDrawingMs = 150;
constexpr int StillMs = 40;
// A page just loaded may still decode its pictures: it is given longer.
constexpr int FirstPageDrawingMs = 500;
constexpr int PageStillMs = 150;
constexpr int LongestMs = 3000;

} // namespace

PageCapture::PageCapture(const QStringList &allowedFolders, const QSize &viewSize)
    : m_pages(new PageText(allowedFolders, viewSize, this))
    , m_marks(new PageHighlighter(m_pages->view()))
{
    m_pages->view()->show(); // off screen, as the page text's view is never shown on screen
    m_clock.start();
    connect(m_pages, &PageText::loadEnded, this, [this] {
        watchDrawing();
        m_drawnBeforeLoad = m_drawn;
    });
}

void PageCapture::watchDrawing()
{
    // The engine draws the page in a Qt Quick scene of its own, made with the
    // page's first document and made anew with a new renderer; each drawing
    // of it is a picture of the page that can be taken.
    auto *scene = qobject_cast<QQuickWidget *>(m_pages->view()->focusProxy());
    if (!scene || scene == m_scene)
        return;
    m_scene = scene;
    connect(scene->quickWindow(), &QQuickWindow::afterRendering, this, &PageCapture::drawn);
}

void PageCapture::drawn()
{
    ++m_drawn;
    m_lastDrawnMs = m_clock.elapsed();
    if (m_waiting)
        m_waiting->quit();
}

PageCapture::~PageCapture() = default;

bool PageCapture::load(const QString &path, QString *text, QString *error)
{
    m_marksReady = false;
    m_shownWord = HeardWord();
    m_last = QImage();
    m_taken = 0;
    if (!m_pages->textOf(path, text, error))
        return false;
    m_text = *text;
    // Drawings of the page before it had loaded may show the one before it.
    waitForDrawing(m_drawnBeforeLoad, FirstPageDrawingMs, PageStillMs);
    if (!prepareMarks()) {
        // The page reads but cannot be marked; it is shown as it is.
        m_map = PageTextMap();
    }
    m_last = take();
    return true;
}

void PageCapture::preload(const QString &path)
{
    m_pages->startLoading(path);
}

bool PageCapture::textOf(const QString &path, QString *text, QString *error)
{
    m_marksReady = false;
    m_shownWord = HeardWord();
    m_last = QImage();
    return m_pages->textOf(path, text, error);
}

bool PageCapture::prepareMarks()
{
    if (m_text.trimmed().isEmpty())
        return false;
    // An answer that comes after the wait has ended (a stop, the page view
    // going) finds the state alone.
    struct Answer
    {
        bool given = false;
        QStringList nodes;
        QPointer<QEventLoop> wait;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop wait;
    answer->wait = &wait;
    m_marks->prepare([answer](const QStringList &texts) {
        answer->nodes = texts;
        answer->given = true;
        if (answer->wait)
            answer->wait->quit();
    });
    if (!answer->given) {
        QTimer::singleShot(PageView::TextWaitMs, &wait, &QEventLoop::quit);
        if (StopRequest::endsOnStop(wait))
            wait.exec();
    }
    if (!answer->given)
        return false;
    m_map = PageTextMap(m_text, answer->nodes);
    m_marksReady = true;
    return true;
}

void PageCapture::waitForDrawing(int framesBefore, int firstMs, int stillMs)
{
    QEventLoop wait;
    if (!StopRequest::endsOnStop(wait))
        return;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    m_waiting = &wait;
    QElapsedTimer clock;
    clock.start();
    const auto waitUpTo = [&](qint64 ms) {
        timer.start(int(std::max<qint64>(1, ms)));
        wait.exec();
    };
    while (m_drawn == framesBefore && clock.elapsed() < firstMs && !StopRequest::isRequested())
        waitUpTo(firstMs - clock.elapsed());
    // A page still moving (a smooth scroll, pictures decoded late) is drawn
    // again and again; it is taken once it stands still, or is given up on.
    while (!StopRequest::isRequested()) {
        const qint64 left
            = std::min(stillMs - (m_clock.elapsed() - m_lastDrawnMs), LongestMs - clock.elapsed());
        if (left <= 0 || m_drawn == framesBefore)
            break;
        waitUpTo(left);
    }
    m_waiting = nullptr;
}

QImage PageCapture::take()
{
    ++m_taken;
    return m_pages->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage PageCapture::picture(const HeardWord &heard)
{
    const bool marked = heard.isValid() && m_marksReady;
    if ((!marked && !m_shownWord.isValid()) || (marked && heard.samePlace(m_shownWord)))
        return m_last;
    const int before = m_drawn;
    bool drawn = false;
    QEventLoop wait;
    QMetaObject::Connection done;
    if (marked) {
        done = connect(m_marks, &PageHighlighter::shown, &wait, [&] {
            drawn = true;
            wait.quit();
        });
        const int mark = m_marks->show(m_map.range(heard.sentenceStart, heard.sentenceLength),
            m_map.range(heard.start, heard.length));
        if (mark == 0)
            drawn = true;
        m_shownWord = heard;
    } else {
        m_marks->clear();
        m_shownWord = HeardWord();
        drawn = true;
    }
    if (!drawn) {
        QTimer::singleShot(PageView::AnswerWaitMs, &wait, &QEventLoop::quit);
        if (StopRequest::endsOnStop(wait))
            wait.exec();
    }
    disconnect(done);
    waitForDrawing(before, FirstDrawingMs, marked && m_marks->scrolls() ? StillMs : 0);
    m_last = take();
    return m_last;
}

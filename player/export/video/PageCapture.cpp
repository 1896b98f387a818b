#include "PageCapture.h"

#include "PageHighlighter.h"
#include "PageText.h"
#include "PageView.h"
#include "StopRequest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>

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
    connect(
        scene->quickWindow(), &QQuickWindow::afterRendering, this, [this] { ++m_drawn; },
        Qt::DirectConnection);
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
    watchDrawing();
    // Drawings of the page before it had loaded may show the one before it.
    waitForDrawing(m_drawn, FirstPageDrawingMs, PageStillMs);
    if (!prepareMarks()) {
        // The page reads but cannot be marked; it is shown as it is.
        m_map = PageTextMap();
    }
    m_last = take();
    return true;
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
    QElapsedTimer clock;
    clock.start();
    // The first drawing after the change, then until the page stands still.
    while (m_drawn == framesBefore && clock.elapsed() < firstMs && !StopRequest::isRequested())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    int seen = m_drawn;
    QElapsedTimer still;
    still.start();
    while (
        still.elapsed() < stillMs && clock.elapsed() < LongestMs && !StopRequest::isRequested()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (m_drawn != seen) {
            seen = m_drawn;
            still.restart();
        }
    }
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

/*
 * Loads a page into a page view and collects what the export needs to know of it. read() takes the
 * text first, then asks for the document's facts and the text nodes, whose answers come through
 * callbacks, and waits for both in a local event loop.
 */
#include "WebPageReader.h"

#include "PageHighlighter.h"
#include "PageView.h"
#include "StopRequest.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

// The highlighter works on the view inside m_pages, so m_pages must stay declared before m_marks.
WebPageReader::WebPageReader(const QStringList &allowedFolders)
    : m_pages(allowedFolders)
    , m_marks(new PageHighlighter(m_pages.view()))
{ }

WebPageReader::~WebPageReader() = default;

bool WebPageReader::read(const QString &path, Page *page, QString *error)
{
    *page = Page();
    if (!m_pages.load(path, error))
        return false;
    QString ignored;
    // A failure here does not fail read(); it just leaves readable false.
    page->readable = m_pages.text(&page->text, &ignored);

    // Answers that come after the wait has given up find the state alone.
    struct Answers
    {
        int count = 0;
        QVariantMap facts;
        QStringList nodes;
        // Turns null when the loop is destroyed, so a late answer does not call quit() on it.
        QPointer<QEventLoop> wait;
    };
    auto answers = std::make_shared<Answers>();
    QEventLoop wait;
    answers->wait = &wait;
    const auto answered = [answers] {
        if (++answers->count == 2 && answers->wait)
            answers->wait->quit();
    };
    m_pages.view()->page()->runJavaScript(
        QStringLiteral("({type: document.contentType, charset: document.characterSet,"
                       " title: document.title})"),
        QWebEngineScript::ApplicationWorld, [answers, answered](const QVariant &result) {
            answers->facts = result.toMap();
            answered();
        });
    m_marks->prepare([answers, answered](const QStringList &nodes) {
        answers->nodes = nodes;
        answered();
    });
    // Both answers may be in already; their quit() would have come before exec() and been lost,
    // and the wait would run to its limit.
    if (answers->count < 2) {
        QTimer::singleShot(PageView::TextWaitMs, &wait, &QEventLoop::quit);
        if (StopRequest::endsOnStop(wait))
            wait.exec();
    }
    // An answer that did not come leaves empty values, which WebPageSource takes as HTML in
    // Windows-1252.
    page->contentType = answers->facts.value(QStringLiteral("type")).toString();
    page->charset = answers->facts.value(QStringLiteral("charset")).toString();
    page->title = answers->facts.value(QStringLiteral("title")).toString();
    page->nodes = answers->nodes;
    return true;
}

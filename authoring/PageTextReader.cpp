#include "PageTextReader.h"

#include "Module1.h"
#include "PageView.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

PageTextReader::PageTextReader(QObject *parent)
    : QObject(parent)
{ }

PageTextReader::~PageTextReader()
{
    // A view still waiting for its page goes once the wait is over.
    if (!m_busy)
        delete m_view;
}

void PageTextReader::read(const QString &pagePath, Done done)
{
    m_queue.append({pagePath, std::move(done)});
    QTimer::singleShot(0, this, &PageTextReader::next);
}

void PageTextReader::next()
{
    // The view's wait lets events run: a request made meanwhile waits its turn.
    if (m_busy || m_queue.isEmpty())
        return;
    m_busy = true;
    const Request request = m_queue.takeFirst();
    if (!m_view) {
        m_view = new PageView;
        m_view->setOffline(true);
        // Never shown: nobody is there to answer a page's alert().
        m_view->setAnswersDialogs(true);
    }
    m_view->setAllowedFolders({QFileInfo(request.path).absolutePath(), Module1::AppFolder()});
    m_view->navigate(request.path);
    bool ok = false;
    QPointer<PageTextReader> alive(this);
    PageView *view = m_view;
    const QString text = view->plainText(&ok);
    if (!alive) {
        delete view;
        return;
    }
    m_busy = false;
    request.done(text, ok);
    if (!m_queue.isEmpty())
        QTimer::singleShot(0, this, &PageTextReader::next);
}

/*
 * Loads pages in a hidden page view and hands out their plain text. startLoading() lets a page
 * load while the caller does other work, and load() then waits in a local event loop for the rest,
 * if there is any.
 */
#include "PageText.h"

#include "PageView.h"
#include "StopRequest.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

PageText::PageText(const QStringList &allowedFolders, const QSize &viewSize, QObject *parent)
    : QObject(parent)
    , m_view(new PageView)
{
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    m_view->resize(viewSize);
    m_view->setAllowedFolders(allowedFolders);
    m_view->setOffline(true);
    m_view->setAnswersDialogs(true);
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool success) {
        m_finished = true;
        m_loaded = success;
        emit loadEnded();
    });
}

PageText::~PageText()
{
    // The view was made without a parent, so it is deleted here.
    delete m_view;
}

void PageText::startLoading(const QString &path)
{
    m_path = path;
    m_begun = true;
    m_finished = false;
    m_loaded = false;
    m_view->navigate(path);
}

bool PageText::load(const QString &path, QString *error)
{
    if (!m_begun || path != m_path)
        startLoading(path);
    // A begun load is used once: asking for the same page again loads it afresh.
    m_begun = false;
    if (!m_finished) {
        QEventLoop wait;
        connect(this, &PageText::loadEnded, &wait, &QEventLoop::quit);
        // When the time runs out first, m_finished is still false and the load counts as failed.
        QTimer::singleShot(PageView::loadWaitMs(), &wait, &QEventLoop::quit);
        if (StopRequest::endsOnStop(wait))
            wait.exec();
    }
    if (m_finished && m_loaded)
        return true;
    if (error)
        *error = tr("The page \"%1\" could not be loaded.").arg(QDir::toNativeSeparators(path));
    return false;
}

bool PageText::text(QString *text, QString *error)
{
    bool ok = false;
    *text = m_view->plainText(&ok);
    if (!ok && error)
        *error = tr("The text of the page \"%1\" could not be obtained.")
                     .arg(QDir::toNativeSeparators(m_path));
    return ok;
}

bool PageText::textOf(const QString &path, QString *text, QString *error)
{
    return load(path, error) && this->text(text, error);
}

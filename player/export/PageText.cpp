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
}

PageText::~PageText()
{
    delete m_view;
}

bool PageText::load(const QString &path, QString *error)
{
    m_path = path;
    bool finished = false;
    bool ok = false;
    QEventLoop wait;
    const auto done = connect(m_view, &QWebEngineView::loadFinished, &wait, [&](bool success) {
        finished = true;
        ok = success;
        wait.quit();
    });
    m_view->navigate(path);
    if (!finished) {
        QTimer::singleShot(PageView::loadWaitMs(), &wait, &QEventLoop::quit);
        if (StopRequest::endsOnStop(wait))
            wait.exec();
    }
    disconnect(done);
    if (ok)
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

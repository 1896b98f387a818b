#pragma once

#include <QWebEngineView>

class OfflineInterceptor;
class QWebEnginePage;

// The page view of both programs: shows HTML, text and picture files from disk.
// Its pages use the program's one off-the-record profile (PageEngine), so they
// leave nothing behind; each view has its own offline switch.
class PageView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    void setOffline(bool offline);
    bool isOffline() const;
    // From a navigation until its page has loaded (or failed to).
    bool isLoading() const { return m_loading; }

    // The folders whose files pages may load (links and ".." resolved); none
    // set, any regular file. FIFOs and devices are never read.
    void setAllowedFolders(const QStringList &folders);
    QStringList allowedFolders() const;

    // How long the engine is given. A page may take long to load (tens of
    // megabytes); a renderer that does not answer a trivial script this soon
    // is stuck in a script of the page.
    static int loadWaitMs();
    // For tests of a page that never ends loading.
    static void setLoadWaitMs(int ms);
    static constexpr int TextWaitMs = 20000;
    static constexpr int AnswerWaitMs = 1500;

    // Whether a page's alert(), confirm() and prompt() are answered at once,
    // as no one is there to answer them (the pages of an export); otherwise
    // they ask the user.
    void setAnswersDialogs(bool answers) { m_answersDialogs = answers; }
    bool answersDialogs() const { return m_answersDialogs; }

    // A full file path; the empty text blanks the view. Returns before loading
    // ends; a stuck or lost renderer is replaced first, so the page shows.
    void navigate(const QString &path);

    // The page's text as select-all and copy would give it, without the clipboard.
    // Waits while the page loads (events run meanwhile). *ok is false, and the
    // text empty, when the engine did not give the text.
    QString plainText(bool *ok = nullptr);

signals:
    // A new document starts to load, also when the user follows a link.
    void downloadBegin();

private:
    friend class WatchedPage;
    QWebEnginePage *makePage();
    void replacePage();
    bool rendererAnswers();
    void recoverLostRenderer();
    bool waitForLoad();
    void setUrlLoading(const QUrl &url);

    OfflineInterceptor *m_interceptor;
    bool m_loading = false;
    bool m_answersDialogs = false;
    bool m_rendererLost = false;
    quint64 m_navigations = 0;
};

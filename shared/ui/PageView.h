#pragma once

#include <QWebEngineView>

class OfflineInterceptor;
class QWebEngineProfile;

// The page view of both programs: shows HTML, text and picture files from disk.
// It has a private, off-the-record profile, so it leaves nothing behind and its
// offline switch touches no other view.
class PageView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    void setOffline(bool offline);
    bool isOffline() const;

    // The folders whose files pages may load (links and ".." resolved); none
    // set, any regular file. FIFOs and devices are never read.
    void setAllowedFolders(const QStringList &folders);
    QStringList allowedFolders() const;

    // A full file path; the empty text blanks the view. Returns before loading ends.
    void navigate(const QString &path);

    // The page's text as select-all and copy would give it, without the clipboard.
    // Waits at most timeoutMs for the engine (events run meanwhile); "" on timeout.
    QString plainText(int timeoutMs = 3000);

signals:
    // A new document starts to load, also when the user follows a link.
    void downloadBegin();

private:
    friend class WatchedPage;
    QWebEngineProfile *m_profile;
    OfflineInterceptor *m_interceptor;
    bool m_loading = false;
};

#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

class PageView;

// Shows page files in a page view of its own, never on the user's screen, and
// gives the text the player reads aloud for each: the page view's plain text,
// as select-all and copy give it. The view is the player's own page view with
// its offline rules, so a page shows, and reads, as in the player; exporters
// may also render it or mark words in it. Needs an application object; runs
// under the offscreen platform.
class PageText : public QObject
{
    Q_OBJECT
public:
    // allowedFolders: the folders the pages may read from (ShowScript's).
    explicit PageText(const QStringList &allowedFolders, const QSize &viewSize = QSize(1024, 512),
        QObject *parent = nullptr);
    ~PageText() override;

    // Loads the page and waits until it has loaded. False, with *error naming
    // the page, when it does not.
    bool load(const QString &path, QString *error = nullptr);
    // Begins loading the page and comes back at once; a load() of the same
    // page then waits only for what is left of it.
    void startLoading(const QString &path);
    // The text of the page loaded, as the player reads it aloud. False, with
    // *error, when the page view did not give it.
    bool text(QString *text, QString *error = nullptr);
    // Both in one: the text of the page at path.
    bool textOf(const QString &path, QString *text, QString *error = nullptr);

    // The page view the pages are loaded in; it is not shown unless a caller
    // shows it (off screen) to render it.
    PageView *view() const { return m_view; }

signals:
    // The page view has finished loading the page last begun, well or not.
    void loadEnded();

private:
    PageView *m_view;
    QString m_path;
    // The page view's answer to the last page begun.
    bool m_begun = false;
    bool m_finished = false;
    bool m_loaded = false;
};

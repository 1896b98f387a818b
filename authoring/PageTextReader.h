#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class PageView;

// Reads pages' text as the player's page view gives it (select-all and copy),
// in a view of its own that is never shown, one page at a time, so a
// narration's words are found in the very text the player will mark.
class PageTextReader : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QString &text, bool ok)>;

    explicit PageTextReader(QObject *parent = nullptr);
    ~PageTextReader() override;

    // Returns at once; done() runs later, with ok false when the page gave no text.
    void read(const QString &pagePath, Done done);

private:
    void next();

    struct Request
    {
        QString path;
        Done done;
    };
    QList<Request> m_queue;
    PageView *m_view = nullptr;
    bool m_busy = false;
};

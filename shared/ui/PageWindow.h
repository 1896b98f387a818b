#pragma once

#include <QWidget>

class PageView;
class PictureButton;

// The program's own window for a local page (help, home page, agents page),
// shown when the desktop has no program to open it. A program has one; a
// further page replaces the one shown. Offline: only local files load.
class PageWindow : public QWidget
{
    Q_OBJECT
public:
    // Shows the file in the program's page window, made on first use, and
    // brings it to the front.
    static PageWindow *showPage(const QString &path);
    // The window, while it is open.
    static PageWindow *current();

    PageView *view() const { return m_view; }
    PictureButton *closeButton() const { return m_close; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    PageWindow();
    void showTitle();

    PageView *m_view;
    PictureButton *m_close;
};

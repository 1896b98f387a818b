#pragma once

#include "MainLayout.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>

class QListWidget;
class QWidget;
class ShowScript;

// The player's main window as it looks once it has opened, drawn without
// being shown: background colour and picture, the titles with their shadow,
// the page list, the button bar and the place of the page view, laid out by
// the player's own rules at a given window size. The page and the agent are
// drawn over it by whoever takes the picture.
class WindowPicture
{
public:
    WindowPicture(const ShowScript &script, const QSize &windowSize);
    ~WindowPicture();

    // The smallest window the player lays out properly.
    static QSize minimumSize();
    // The window's size for a video of that size: the video's, or as much
    // larger as the player needs to lay it out, the picture then made smaller.
    static QSize laidOutSize(const QSize &videoSize);

    QSize size() const { return m_size; }
    // The window with the page list's row `row` marked (-1: none), the page
    // view's place left empty.
    QImage picture(int row) const;
    // Where the page view lies, in pixels of the window.
    QRect pageRect() const;
    // Where the page list lies.
    QRect listRect() const;
    // Where the agent window's top left corner lies.
    QPoint agentAt() const;

private:
    QSize m_size;
    MainLayout m_layout;
    std::unique_ptr<QWidget> m_window;
    QListWidget *m_list = nullptr;
};

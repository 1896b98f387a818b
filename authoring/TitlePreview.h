#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QLabel;
class StretchedImage;

// A small mock-up of the player's title area: the background colour, the
// background picture stretched over it, and placeholder titles in the title,
// shadow and second-title colours.
class TitlePreview : public QWidget
{
    Q_OBJECT
public:
    explicit TitlePreview(QWidget *parent = nullptr);

    QColor background() const { return m_background; }
    void setBackground(const QColor &colour);

    StretchedImage *Image1;
    // Title, its shadow, second title.
    std::array<QLabel *, 3> LView {};

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QColor m_background;
};

#pragma once

#include "KeyboardButton.h"

#include <QColor>

// A swatch that shows one colour and is pressed to choose another; a button
// underneath, so keyboard and screen-reader users reach it like any other.
class ColourLabel : public KeyboardButton
{
    Q_OBJECT
public:
    explicit ColourLabel(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_colour = Qt::black;
};

#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Titles drawn in a project's own colours: both the player's window and the
// wizard's mock-up of it colour their labels this way.
inline void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

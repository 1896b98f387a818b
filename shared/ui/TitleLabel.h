#pragma once

#include <QLabel>

// A title over a picture: the project's words as plain text, wrapping from
// the top left corner, leaving clicks to the window beneath.
class TitleLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TitleLabel(const QFont &font, QWidget *parent = nullptr);
};

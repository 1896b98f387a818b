#pragma once

#include <QAbstractButton>

// A button of our own drawing that the keyboard presses with Enter as well as
// Space, as keyboard users expect of every button of the programs.
class KeyboardButton : public QAbstractButton
{
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

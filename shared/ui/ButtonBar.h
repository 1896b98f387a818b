#pragma once

#include <QWidget>

// The strip behind the player's buttons: a glossy band that reads on any background.
class ButtonBar : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

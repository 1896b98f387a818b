#pragma once

#include <QWidget>

// The black backdrop that hides the desktop while a project loads and its video plays.
class frmBK : public QWidget
{
    Q_OBJECT
public:
    explicit frmBK(QWidget *parent = nullptr);
};

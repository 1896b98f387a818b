#pragma once

#include <QWidget>

// The start video's full-screen window.
class frmVedio : public QWidget
{
    Q_OBJECT
public:
    explicit frmVedio(QWidget *parent = nullptr);
};

/*
 * Makes a frameless black window that deletes itself when closed, so it must live on the heap.
 */
#include "frmBK.h"

#include <QPalette>

frmBK::frmBK(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Orvaplay"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_DeleteOnClose);
}

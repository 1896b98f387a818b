/*
 * Paints an image scaled to the widget's size without keeping its proportions, and lets mouse
 * events through to whatever lies beneath.
 */
#include "StretchedImage.h"

#include <QPainter>

StretchedImage::StretchedImage(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StretchedImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void StretchedImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_picture);
}

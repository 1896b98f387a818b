#pragma once

#include <QImage>
#include <QWidget>

// A picture stretched over the widget's whole rectangle; draws nothing without one.
class StretchedImage : public QWidget
{
    Q_OBJECT
public:
    explicit StretchedImage(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void clear() { setPicture(QImage()); }
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_picture;
};

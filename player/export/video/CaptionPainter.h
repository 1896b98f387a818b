#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// Draws a caption into video frames: white words on a dark box near the
// bottom of a place (the page view), in type sized to the frame's height so
// they read as well at 480p as at 1080p. The box of one caption is made once
// and laid on every frame it shows on.
class CaptionPainter
{
public:
    // place: where the caption goes, in pixels of the frame; frameHeight sets the type.
    CaptionPainter(const QRect &place, int frameHeight);

    // Nothing is drawn for "".
    void paint(QPainter &painter, const QString &text);

    // The pixel size of the type; a long sentence is set a little smaller.
    int typeSize() const { return m_typeSize; }

private:
    QImage boxFor(const QString &text) const;

    QRect m_place;
    int m_typeSize;
    QString m_text;
    QImage m_box;
};

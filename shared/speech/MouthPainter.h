#pragma once

#include "MouthShape.h"
#include "MouthStyle.h"

#include <QRectF>

class QPainter;

// Draws the cartoon mouth: a smiling line when closed; when open, a dark mouth
// with the upper teeth and the tongue inside it, outlined in the lip colour.
// Paints nothing outside the mouth, so whatever lies beneath shows around it.
class MouthPainter
{
public:
    static void paint(
        QPainter &painter, const QRectF &rect, const MouthShape &shape, const MouthStyle &style);
};

/*
 * Gathers the distinct mouth shapes of a show and draws them into one sheet. cellFor() numbers
 * shapes in the order they first appear, and render() draws the cells known so far, so it belongs
 * after the last cellFor().
 */
#include "MouthSprite.h"

#include "MouthPainter.h"

#include <QPainter>

#include <cmath>

MouthSprite::MouthSprite()
{
    // Takes number 0 for the mouth at rest, which ReadingTimeline relies on to close the mouth.
    cellFor(MouthShape::rest());
}

int MouthSprite::cellFor(const MouthShape &shape)
{
    const auto step = [](float v) { return int(std::lround(v * Steps)); };
    const Key key {step(shape.open), step(shape.width), step(shape.teeth), step(shape.tongue)};
    const auto found = m_cells.find(key);
    if (found != m_cells.end())
        return found->second;
    // The rounded shape is stored, not the one passed in: 0.234 gives step 2 and is drawn as 0.2,
    // whichever similar shape came first.
    const auto back = [](int v) { return float(v) / Steps; };
    m_shapes.push_back({back(std::get<0>(key)), back(std::get<1>(key)), back(std::get<2>(key)),
        back(std::get<3>(key))});
    const int cell = int(m_shapes.size()) - 1;
    m_cells.emplace(key, cell);
    return cell;
}

QImage MouthSprite::render(const QSize &mouth, const MouthStyle &style) const
{
    const int count = cells();
    // Rounds up: 17 cells make (17 + 15) / 16 = 2 rows.
    const int rows = (count + Columns - 1) / Columns;
    QImage sheet(mouth.width() * Scale * std::min(count, Columns), mouth.height() * Scale * rows,
        QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.scale(Scale, Scale);
    for (int i = 0; i < count; ++i) {
        const QRectF cell(
            QPointF((i % Columns) * mouth.width(), (i / Columns) * mouth.height()), QSizeF(mouth));
        MouthPainter::paint(painter, cell, m_shapes[size_t(i)], style);
    }
    return sheet;
}

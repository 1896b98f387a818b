#pragma once

#include "MouthShape.h"
#include "MouthStyle.h"

#include <QImage>
#include <QSize>

#include <map>
#include <tuple>
#include <vector>

// Every mouth shape a show's speech takes, drawn once by the player's own
// mouth painter into one picture of equal cells, so that the web page shows
// the mouth as the player draws it by picking a cell. Shapes are rounded to
// steps too small to see, so a show needs a few hundred cells at most.
class MouthSprite
{
public:
    static constexpr int Steps = 10; // per unit of each figure of a shape
    static constexpr int Columns = 16;
    static constexpr int Scale = 1; // as sharp as the agent's own pictures

    // Cell 0 is the mouth at rest.
    MouthSprite();

    // The cell that shows the shape, added when it is new.
    int cellFor(const MouthShape &shape);
    int cells() const { return int(m_shapes.size()); }

    // The picture: rows of Columns cells, each the mouth's size times Scale.
    QImage render(const QSize &mouth, const MouthStyle &style) const;

private:
    using Key = std::tuple<int, int, int, int>;
    std::map<Key, int> m_cells;
    std::vector<MouthShape> m_shapes;
};

/*
 * Draws a contact sheet from a finished agent file. render() loads the agent, converts its header
 * positions from twips to pixels, and collects a list of tiles that each say which face to use,
 * where the eyes go and whether to mark the mouth. One loop then paints the tiles into a grid
 * whose cells have the size of the skin, and a last row shows the outline and the eyes picture.
 * The skin is therefore the one picture that must be present before anything is laid out.
 */
#include "AgentPreview.h"

#include "AgentFormat.h"
#include "AgentLoader.h"
#include "SkinOutline.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// Rounds to the nearest pixel rather than down: 100 twips are 6.67 pixels and become 7.
int px(qint32 twips)
{
    return int(qRound(twips / 15.0));
}

} // namespace

bool AgentPreview::render(const QString &agentFile, QImage *sheet, QString *error)
{
    AgentData agent;
    if (!AgentLoader::load(agentFile, &agent, error))
        return false;
    const AgentHeader &header = agent.header;
    const std::array<QImage, 10> &pictures = agent.pictures;
    const QImage &skin = pictures[AgentFormat::Skin];
    if (skin.isNull()) {
        *error = QStringLiteral("the agent has no skin");
        return false;
    }
    const QRegion outline = SkinOutline::region(skin);
    const QPoint face(
        px(header.record(AgentFormat::FaceLeft)), px(header.record(AgentFormat::FaceTop)));
    const QPoint home(
        px(header.record(AgentFormat::EyesHomeLeft)), px(header.record(AgentFormat::EyesHomeTop)));
    const QRect mouth(px(header.record(AgentFormat::MouthLeft)),
        px(header.record(AgentFormat::MouthTop)), px(header.record(AgentFormat::MouthWidth)),
        px(header.record(AgentFormat::MouthHeight)));
    const int right = px(header.record(AgentFormat::EyesRightLimit));
    const int left = px(header.record(AgentFormat::EyesLeftLimit));
    const int lower = px(header.record(AgentFormat::EyesLowerLimit));
    const int upper = px(header.record(AgentFormat::EyesUpperLimit));

    // One drawing of the window. face is a picture number from 1 to 7, and eyes is where the
    // top-left corner of the eyes picture goes.
    struct Tile
    {
        int face;
        QPoint eyes;
        bool showMouth;
    };
    std::vector<Tile> tiles;
    for (int k = 1; k <= 7; ++k)
        tiles.push_back({k, home, true});
    // The corners use the neutral face and leave out the mouth's rectangle, so nothing distracts
    // from where the eyes end up.
    for (const QPoint corner :
        {QPoint(left, upper), QPoint(right, upper), QPoint(left, lower), QPoint(right, lower)})
        tiles.push_back({1, corner, false});

    const int gap = 12;
    const QSize cell = skin.size();
    const int columns = 7;
    // Rounds up to whole rows and adds one for the outline: 11 tiles give (11 + 6) / 7 = 2, so 3
    // rows.
    const int rows = int((tiles.size() + columns - 1) / columns) + 1;
    *sheet = QImage(columns * (cell.width() + gap) + gap, rows * (cell.height() + gap) + gap,
        QImage::Format_RGB32);
    sheet->fill(QColor(0xE8, 0xEC, 0xF2));
    QPainter painter(sheet);
    // Top-left corner of cell i, counted along the rows from 0. Cell 8 is in column 1 of row 1,
    // one cell and two gaps from the left edge.
    const auto origin = [&](int i) {
        return QPoint(gap + (i % columns) * (cell.width() + gap),
            gap + (i / columns) * (cell.height() + gap));
    };
    for (size_t i = 0; i < tiles.size(); ++i) {
        const QPoint at = origin(int(i));
        painter.save();
        painter.translate(at);
        // Cuts the tile to the character's shape. An empty outline would clip everything away, so
        // the whole skin is shown instead.
        painter.setClipRegion(outline.isEmpty() ? QRegion(skin.rect()) : outline);
        // Painted from back to front: the eyes lie on the skin and the face covers both, so the
        // eyes show only where the face picture is transparent.
        painter.drawImage(0, 0, skin);
        painter.drawImage(tiles[i].eyes, pictures[AgentFormat::Eyes]);
        painter.drawImage(face, pictures[tiles[i].face]);
        // Lifted so that a mouth reaching beyond the outline is still marked in full.
        painter.setClipping(false);
        if (tiles[i].showMouth) {
            painter.setPen(QPen(QColor(0, 120, 255, 160), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so both
            // are reduced to keep the line inside the mouth's area.
            painter.drawRect(mouth.adjusted(0, 0, -1, -1));
        }
        painter.restore();
    }
    // Last row: the outline on its own, then the eyes sheet.
    const QPoint at = origin(int((rows - 1) * columns));
    painter.save();
    painter.translate(at);
    // Grey marks what is cut away and white what remains, so holes in the outline stand out.
    painter.fillRect(QRect(QPoint(0, 0), cell), QColor(0x80, 0x80, 0x80));
    painter.setClipRegion(outline);
    painter.fillRect(QRect(QPoint(0, 0), cell), Qt::white);
    painter.restore();
    // Starts in the second cell at its full size, without clipping, so a wide eyes picture may run
    // on past that cell.
    painter.drawImage(origin(int((rows - 1) * columns + 1)), pictures[AgentFormat::Eyes]);
    return true;
}

/*
 * Builds the button glyphs, the mouse pointer and the backdrop from painter paths and gradients. A
 * glyph starts in glyphPath as a shape on a 24 by 24 grid, is scaled, shadowed and coloured by
 * drawGlyph, and is gathered by icon into pixmaps for several sizes and states. The more detailed
 * glyphs are composed by cutting and uniting paths, so their gaps are transparent and not painted
 * over. The backdrop is painted in layers, the opaque sky first, because the later layers are
 * translucent and need something beneath them. Nothing is kept between calls.
 */
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <initializer_list>

namespace {

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QVector<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// A line as a filled shape, so that it joins and cuts like the other parts of a glyph.
QPainterPath outline(const QPainterPath &line, qreal width, Qt::PenCapStyle cap = Qt::RoundCap,
    Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    // The raw stroke may overlap itself at joins; simplified merges it into one outline, so no
    // overlap shows as a hole.
    return stroker.createStroke(line).simplified();
}

// The shape widened on every side: cut from a part behind, it leaves a thin gap
// that keeps the two parts apart at small sizes.
QPainterPath widened(const QPainterPath &shape, qreal by)
{
    // A stroke is centred on its line, so only half its width falls outside the shape. Widening by
    // 1.5 therefore takes a stroke 3 wide.
    return shape.united(outline(shape, 2 * by));
}

// A sheet of paper whose top right corner is folded down.
QPainterPath sheet(const QRectF &r, qreal fold)
{
    const qreal gap = 1.1;
    QPainterPath p
        = polygon({r.topLeft(), {r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold},
            {r.right(), r.top() + fold}, r.bottomRight(), r.bottomLeft()});
    // The fold is a separate triangle, held off the notch by the gap. For the new project's sheet,
    // with its right edge at 17, top at 2 and a fold of 5, the notch's inner corner is (12, 7) and
    // the triangle's is (13.1, 5.9).
    return p.united(polygon({{r.right() - fold + gap, r.top()}, {r.right(), r.top() + fold - gap},
        {r.right() - fold + gap, r.top() + fold - gap}}));
}

QPainterPath newProject()
{
    QPainterPath plus;
    // The two bars cross in the middle. Under the default odd-even rule that square would be left
    // empty; winding fill keeps it solid until simplified has merged the bars.
    plus.setFillRule(Qt::WindingFill);
    plus.addRect(12.5, 15.8, 10, 3.4);
    plus.addRect(15.8, 12.5, 3.4, 10);
    plus = plus.simplified();
    // The order matters: the widened plus clears room in the sheet first, then the plus itself is
    // put into the clearing.
    return sheet(QRectF(3.5, 2, 13.5, 19), 5).subtracted(widened(plus, 1.5)).united(plus);
}

QPainterPath editProject()
{
    // The pencil is drawn lying along x with its point at the origin, then tilted onto the page.
    const qreal length = 17, half = 2.3;
    QPainterPath pencil
        = polygon({{0, 0}, {4.6, -half}, {length, -half}, {length, half}, {4.6, half}});
    QPainterPath cuts;
    cuts.addRect(QRectF(4.4, -half - 1, 0.9, 2 * half + 2));
    cuts.addRect(QRectF(length - 3.6, -half - 1, 0.9, 2 * half + 2));
    pencil = pencil.subtracted(cuts);
    // The call nearest the points works first: the pencil turns about its point at the origin, and
    // then that point moves to (9, 21.5). In the other order of calls the point would land
    // elsewhere. With y running down, -45 degrees leans the pencil up to the right.
    pencil = QTransform().translate(9, 21.5).rotate(-45).map(pencil);

    QPainterPath page = sheet(QRectF(3, 2, 13, 19), 4.5);
    QPainterPath lines;
    lines.addRect(5.8, 8.5, 7.4, 1.5);
    lines.addRect(5.8, 12.5, 5.5, 1.5);
    page = page.subtracted(lines);
    return page.subtracted(widened(pencil, 1.3)).united(pencil);
}

QPainterPath runProject()
{
    QPainterPath screen;
    screen.addRoundedRect(QRectF(2, 3.5, 20, 14.5), 2, 2);
    QPainterPath glass;
    glass.addRoundedRect(QRectF(4.3, 5.8, 15.4, 9.9), 0.8, 0.8);
    screen = screen.subtracted(glass);
    screen = screen.united(polygon({{9.8, 7.6}, {15.6, 10.75}, {9.8, 13.9}}));
    QPainterPath stand;
    // The leg reaches down to 20 and the foot begins at 19.6, so they overlap and need winding
    // fill to stay solid there.
    stand.setFillRule(Qt::WindingFill);
    stand.addRect(10.7, 17.5, 2.6, 2.5);
    stand.addRoundedRect(QRectF(7, 19.6, 10, 2), 1, 1);
    return screen.united(stand.simplified());
}

QPainterPath openFolder()
{
    QPainterPath back
        = polygon({{2, 4.5}, {8.5, 4.5}, {10.5, 6.5}, {19, 6.5}, {19, 19.5}, {2, 19.5}});
    const QPainterPath flap = polygon({{6.2, 10}, {22.5, 10}, {18.5, 19.5}, {2, 19.5}});
    return back.subtracted(widened(flap, 1.2)).united(flap);
}

QPainterPath eye()
{
    QPainterPath lids;
    lids.moveTo(1, 12);
    // A quadratic curve passes only halfway towards its control point: from y 12 with the control
    // at -1.5, the lid peaks at 5.25. The lower lid mirrors this at 18.75.
    lids.quadTo(12, -1.5, 23, 12);
    lids.quadTo(12, 25.5, 1, 12);
    lids.closeSubpath();
    QPainterPath white;
    white.addEllipse(QPointF(12, 12), 4.9, 4.9);
    QPainterPath iris;
    iris.addEllipse(QPointF(12, 12), 3.2, 3.2);
    return lids.subtracted(white).united(iris);
}

QPainterPath trashCan()
{
    QPainterPath can;
    can.addRoundedRect(QRectF(3.5, 5, 17, 2.6), 1, 1);
    QPainterPath handle;
    handle.addRoundedRect(QRectF(9, 2.3, 6, 3.5), 1.2, 1.2);
    QPainterPath grip;
    grip.addRect(10.8, 3.9, 2.4, 1.6);
    // The grip is cut from the handle before the lid is joined. It reaches down to 5.5 and the lid
    // starts at 5, so cutting it afterwards would nick the lid.
    can = can.united(handle.subtracted(grip));
    QPainterPath body;
    body.moveTo(5.3, 9);
    body.lineTo(18.7, 9);
    body.lineTo(17.6, 20);
    body.quadTo(17.45, 21.5, 16, 21.5);
    body.lineTo(8, 21.5);
    body.quadTo(6.55, 21.5, 6.4, 20);
    body.closeSubpath();
    QPainterPath grooves;
    // The grooves run from 8.6 to 15.4 in all, which centres them on 12 like the can.
    for (qreal x : {8.6, 11.3, 14.0})
        grooves.addRoundedRect(QRectF(x, 11.3, 1.4, 7.8), 0.7, 0.7);
    return can.united(body.subtracted(grooves));
}

// Returns the glyph in grid units, without colour. Parts that only touch are simply added to the
// path; parts that overlap are united, since the path's default odd-even rule would turn the
// overlap into a hole.
QPainterPath glyphPath(Artwork::Glyph glyph)
{
    using G = Artwork::Glyph;
    QPainterPath p;
    switch (glyph) {
    case G::Back:
        p.moveTo(15, 4);
        p.lineTo(5, 12);
        p.lineTo(15, 20);
        p.closeSubpath();
        p.addRect(15, 10, 5, 4);
        break;
    case G::Next:
        p.moveTo(9, 4);
        p.lineTo(19, 12);
        p.lineTo(9, 20);
        p.closeSubpath();
        p.addRect(4, 10, 5, 4);
        break;
    case G::Talk: {
        p.addRoundedRect(QRectF(3, 4, 18, 12), 5, 5);
        QPainterPath tail;
        tail.moveTo(7, 14);
        tail.lineTo(6, 21);
        tail.lineTo(13, 15);
        tail.closeSubpath();
        // The tail begins inside the bubble, at y 14 and 15 against the bubble's lower edge at 16,
        // so it has to be united with it.
        p = p.united(tail);
        QPainterPath dots;
        for (int i = 0; i < 3; ++i)
            dots.addEllipse(QPointF(8 + i * 4, 10), 1.4, 1.4);
        p = p.subtracted(dots);
        break;
    }
    case G::Pause:
        p.addRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
        p.addRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
        break;
    case G::Resume:
        p.moveTo(7, 4);
        p.lineTo(19, 12);
        p.lineTo(7, 20);
        p.closeSubpath();
        break;
    case G::Exit: {
        QPainterPath ring;
        ring.addEllipse(QPointF(12, 13), 8, 8);
        QPainterPath inner;
        inner.addEllipse(QPointF(12, 13), 5.5, 5.5);
        ring = ring.subtracted(inner);
        QPainterPath gap;
        gap.addRect(9, 2, 6, 10);
        ring = ring.subtracted(gap);
        p = ring;
        // The bar is added after the gap is cut, or the cut would take most of it too. It is 2.4
        // wide in a gap of 6, which leaves 1.8 clear on either side.
        p.addRoundedRect(QRectF(10.8, 3, 2.4, 10), 1, 1);
        break;
    }
    case G::Minimize:
        p.addRoundedRect(QRectF(5, 16, 14, 3), 1, 1);
        break;
    case G::Stop:
        p.addRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        break;
    case G::NewProject:
        p = newProject();
        break;
    case G::EditProject:
        p = editProject();
        break;
    case G::RunProject:
        p = runProject();
        break;
    case G::Browse:
        p = openFolder();
        break;
    case G::Preview:
        p = eye();
        break;
    case G::Remove:
        p = trashCan();
        break;
    case G::MoveUp:
        p = polygon({{4, 14}, {12, 4}, {20, 14}});
        p.addRect(10, 14, 4, 6);
        break;
    case G::MoveDown:
        p = polygon({{4, 10}, {12, 20}, {20, 10}});
        p.addRect(10, 4, 4, 6);
        break;
    case G::Finish: {
        QPainterPath tick;
        tick.moveTo(4.5, 12.5);
        tick.lineTo(9.5, 17.5);
        tick.lineTo(19.5, 6.5);
        p = outline(tick, 3.6, Qt::RoundCap, Qt::MiterJoin);
        break;
    }
    case G::Help: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The text becomes a path, so this size is in grid units and grows with the icon: 18 here
        // is 36 pixels high in a 48 pixel icon.
        f.setPixelSize(18);
        p.addText(6.5, 19, f, QStringLiteral("?"));
        break;
    }
    }
    return p;
}

QPixmap drawGlyph(Artwork::Glyph glyph, const QColor &colour, int size)
{
    // All later coordinates are grid units: the scale is 2 for a 48 pixel icon and about 0.58 for
    // one of 14.
    const qreal scale = size / 24.0;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QPainterPath path = glyphPath(glyph);
    // The shadow goes first so that the glyph covers all but its lower right rim. Its offset is
    // scaled too, to 1.6 by 2 pixels at size 48.
    painter.fillPath(path.translated(0.8, 1.0), QColor(0, 0, 0, 110)); // soft drop shadow
    painter.fillPath(path, colour);
    return pm;
}

// The backdrop's parts. Everything is placed in fractions of the size, so the
// picture keeps its composition at any size; every light is faint enough that
// white text stays readable on any part of it.

void paintSky(QPainter &p, const QSizeF &size)
{
    const qreal w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, w * 0.3, h);
    sky.setColorAt(0.0, QColor(40, 88, 152));
    sky.setColorAt(0.55, QColor(26, 60, 114));
    sky.setColorAt(1.0, QColor(14, 32, 70));
    p.fillRect(QRectF(QPointF(), size), sky);

    // A soft light behind the program's name.
    QRadialGradient glow(QPointF(w * 0.55, h * 0.2), w * 0.42);
    glow.setColorAt(0.0, QColor(140, 190, 255, 52));
    glow.setColorAt(0.6, QColor(140, 190, 255, 14));
    // Beyond its radius a gradient goes on with its last colour. That is fully transparent here,
    // so the whole area can be filled without an edge showing.
    glow.setColorAt(1.0, QColor(140, 190, 255, 0));
    p.fillRect(QRectF(QPointF(), size), glow);
}

// A gentle wave of light along the bottom, with a brighter crest.
void paintWave(QPainter &p, const QSizeF &size)
{
    const qreal w = size.width(), h = size.height();
    QPainterPath wave;
    wave.moveTo(0, h * 0.80);
    wave.cubicTo(w * 0.30, h * 0.66, w * 0.62, h * 0.98, w, h * 0.74);
    wave.lineTo(w, h);
    wave.lineTo(0, h);
    wave.closeSubpath();
    // The light is strongest near the wave's upper edge and has faded out at the bottom of the
    // picture.
    QLinearGradient fill(0, h * 0.7, 0, h);
    fill.setColorAt(0.0, QColor(255, 255, 255, 16));
    fill.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(wave, fill);
    QPainterPath crest;
    crest.moveTo(0, h * 0.86);
    crest.cubicTo(w * 0.34, h * 0.74, w * 0.58, h * 1.02, w, h * 0.82);
    p.strokePath(crest, QPen(QColor(255, 255, 255, 22), 1.5));
}

// A loose stack of slides leaning out of the right edge: what the tool makes.
void paintSlides(QPainter &p, const QSizeF &size)
{
    const qreal w = size.width(), h = size.height();
    const struct
    {
        qreal x, y, angle;
        int fill, edge;
    } slides[] = {
        {0.82, 0.44, -7, 11, 26},
        {0.86, 0.38, 4, 8, 19},
        {0.90, 0.34, 14, 6, 14},
    };
    // The slide is centred on the origin, so each one turns about its own middle and the table's x
    // and y say where that middle lies. The last, at 0.90 of the width with half a slide of 0.17,
    // reaches past the right edge.
    const QRectF slide(-w * 0.17, -h * 0.19, w * 0.34, h * 0.38);

    // Front to back, each slide hidden where the ones before it lie, as paper would be.
    p.save();
    QPainterPath covered;
    for (const auto &s : slides) {
        QPainterPath shape;
        shape.addRoundedRect(slide, 8, 8);
        // The shape is mapped here, not by the painter, so that shape, clip and covered area share
        // the picture's coordinates.
        shape = QTransform().translate(w * s.x, h * s.y).rotate(s.angle).map(shape);
        QPainterPath visible;
        visible.addRect(QRectF(QPointF(), size));
        p.setClipPath(visible.subtracted(covered));
        p.setPen(QPen(QColor(255, 255, 255, s.edge), 1.2));
        p.setBrush(QColor(255, 255, 255, s.fill));
        p.drawPath(shape);
        covered = covered.united(shape);
    }
    // This also lifts the last clip, which shuts out the front slide and would hide its contents.
    p.restore();

    // The front slide carries a title, a little picture and a few lines of text.
    p.save();
    // Takes the front slide's own placing, so its contents can be laid out along its untilted
    // edges.
    p.setTransform(
        QTransform().translate(w * slides[0].x, h * slides[0].y).rotate(slides[0].angle));
    p.setPen(Qt::NoPen);
    const qreal left = slide.left() + w * 0.03, top = slide.top() + h * 0.045;
    p.setBrush(QColor(255, 255, 255, 20));
    p.drawRoundedRect(QRectF(left, top, w * 0.18, h * 0.04), 3, 3);
    const QRectF frame(left, top + h * 0.08, w * 0.13, h * 0.2);
    QPainterPath inFrame;
    inFrame.addRoundedRect(frame, 4, 4);
    p.setBrush(QColor(255, 255, 255, 10));
    p.drawPath(inFrame);
    p.setBrush(QColor(255, 214, 102, 30));
    p.drawEllipse(QPointF(frame.left() + frame.width() * 0.3, frame.top() + frame.height() * 0.32),
        frame.height() * 0.13, frame.height() * 0.13);
    const QPainterPath hills = polygon({frame.bottomLeft(),
        {frame.left() + frame.width() * 0.42, frame.top() + frame.height() * 0.5},
        {frame.left() + frame.width() * 0.62, frame.top() + frame.height() * 0.72},
        {frame.left() + frame.width() * 0.78, frame.top() + frame.height() * 0.58},
        frame.bottomRight()});
    p.setBrush(QColor(255, 255, 255, 16));
    // The hills run into the frame's square corners; the intersection trims them to its rounded
    // ones.
    p.drawPath(hills.intersected(inFrame));
    p.setBrush(QColor(255, 255, 255, 15));
    // The fourth line is shorter, like the end of a paragraph. It ends 0.18 of the height below
    // the frame's top, within the frame's 0.2.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(frame.right() + w * 0.02, frame.top() + h * (0.01 + i * 0.05),
                              w * (i == 3 ? 0.06 : 0.11), h * 0.02),
            2, 2);
    p.restore();
}

} // namespace

namespace Artwork {

QIcon icon(Glyph glyph)
{
    QIcon icon;
    // Drawn at the small sizes too: scaled down from 24, the finer glyphs blur.
    for (int size : {14, 16, 24, 48}) {
        icon.addPixmap(drawGlyph(glyph, QColor(245, 247, 250), size), QIcon::Normal);
        icon.addPixmap(drawGlyph(glyph, QColor(255, 214, 102), size), QIcon::Active);
        icon.addPixmap(drawGlyph(glyph, QColor(150, 150, 150), size), QIcon::Disabled);
    }
    return icon;
}

QCursor pointer()
{
    // A small pointing arrow with a warm outline; its tip is the hot spot.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The hot spot given to QCursor below repeats this point; the two must change together.
    arrow.moveTo(2, 1);
    arrow.lineTo(2, 18);
    arrow.lineTo(6.5, 14);
    arrow.lineTo(10, 21);
    arrow.lineTo(13, 19.5);
    arrow.lineTo(9.5, 13);
    arrow.lineTo(15.5, 13);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(120, 60, 0), 1.4));
    p.setBrush(QColor(255, 196, 64));
    p.drawPath(arrow);
    return QCursor(pm, 2, 1);
}

QImage backdrop(const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    // A new image holds undefined pixels, so the sky, which fills it all with opaque colour, has
    // to be painted first.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintSky(p, size);
    paintWave(p, size);
    paintSlides(p, size);
    // Darker corners hold the eye on the middle.
    QRadialGradient shade(QPointF(size.width() * 0.5, size.height() * 0.45), size.width() * 0.75);
    // At 1000 by 600 the radius is 750, so the picture stays clear up to 450 pixels from the
    // centre at (500, 270). The lower corners, about 599 away, get an alpha near 30.
    shade.setColorAt(0.6, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 60));
    p.fillRect(image.rect(), shade);
    return image;
}

} // namespace Artwork

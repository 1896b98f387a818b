/*
 * Paints the demo project's pictures and video frames with QPainter, using small helpers for
 * clouds, suns, drops, arrows and sky gradients. Each picture starts by covering its whole area
 * with sky, because a new QImage holds undefined pixels, and then paints from back to front, so
 * the order of calls decides what hides what. The shape helpers leave their own pen and brush set
 * on the shared painter, so a picture must set its own before it draws further.
 */
#include "DemoArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Sized in pixels, not points, so the text fits the pictures whatever the screen's resolution.
QFont font(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The cloud reaches from -64 to 68 across and from -16 to 48 down, times scale, around at. At
// (130, 40) with scale 1.5 it covers x 34 to 232 and y 16 to 112.
void cloud(QPainter &p, QPointF at, qreal scale, const QColor &colour)
{
    QPainterPath c;
    c.addEllipse(at + QPointF(0, 10) * scale, 40 * scale, 26 * scale);
    c.addEllipse(at + QPointF(-34, 22) * scale, 30 * scale, 20 * scale);
    c.addEllipse(at + QPointF(36, 22) * scale, 32 * scale, 21 * scale);
    c.addEllipse(at + QPointF(-6, 30) * scale, 46 * scale, 18 * scale);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(c.simplified());
}

// The glow fades to nothing at 1.8 times the radius, so a sun of 34 needs about 61 pixels around
// its centre.
void sun(QPainter &p, QPointF at, qreal r)
{
    QRadialGradient g(at, r * 1.8);
    g.setColorAt(0, QColor(255, 236, 140));
    g.setColorAt(0.5, QColor(255, 200, 60, 120));
    g.setColorAt(1, QColor(255, 200, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, r * 1.8, r * 1.8);
    p.setBrush(QColor(255, 214, 70));
    p.drawEllipse(at, r, r);
}

// Two mirrored curves run from the tip to the bottom and back. The tip lies size above at and the
// bottom 0.55 * size below it, so size 9 gives a drop about 14 high.
void drop(QPainter &p, QPointF at, qreal size, const QColor &colour)
{
    QPainterPath d;
    d.moveTo(at + QPointF(0, -size));
    d.cubicTo(at + QPointF(size * 0.2, -size * 0.4), at + QPointF(size * 0.6, 0),
        at + QPointF(0, size * 0.55));
    d.cubicTo(at + QPointF(-size * 0.6, 0), at + QPointF(-size * 0.2, -size * 0.4),
        at + QPointF(0, -size));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(d);
}

void arrow(QPainter &p, const QPainterPath &path, const QColor &colour)
{
    p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    const QPointF end = path.pointAtPercent(1);
    // angleAtPercent counts anticlockwise with y pointing up, while the picture's y points down,
    // hence the signs of the sines below. For a path that ends to the right the angle is 0: the
    // tip lies 4 pixels past the end, and the base is 14 behind it and 16 wide.
    const qreal angle = qDegreesToRadians(path.angleAtPercent(0.98));
    const QPointF back(-std::cos(angle) * 14, std::sin(angle) * 14);
    const QPointF side(std::sin(angle) * 8, std::cos(angle) * 8);
    QPolygonF head {end + QPointF(std::cos(angle) * 4, -std::sin(angle) * 4), end + back + side,
        end + back - side};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void sky(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

} // namespace

namespace DemoArt {

QImage background(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), QColor(36, 92, 148), QColor(140, 200, 230));
    cloud(p, QPointF(width * 0.78, height * 0.08), 1.6, QColor(255, 255, 255, 60));
    cloud(p, QPointF(width * 0.12, height * 0.16), 1.1, QColor(255, 255, 255, 45));
    QPainterPath hills;
    hills.moveTo(0, height);
    hills.lineTo(0, height * 0.82);
    hills.cubicTo(
        width * 0.25, height * 0.72, width * 0.45, height * 0.9, width * 0.7, height * 0.8);
    hills.cubicTo(width * 0.85, height * 0.74, width * 0.95, height * 0.8, width, height * 0.78);
    hills.lineTo(width, height);
    p.fillPath(hills, QColor(58, 130, 96));
    return img;
}

QImage cycleDiagram()
{
    QImage img(640, 380, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), QColor(120, 190, 235), QColor(215, 238, 250));
    sun(p, QPointF(70, 64), 34);

    // Mountain and land on the right, sea on the left.
    QPainterPath land;
    land.moveTo(300, 380);
    land.lineTo(300, 300);
    land.lineTo(470, 150);
    land.lineTo(540, 210);
    land.lineTo(640, 120);
    land.lineTo(640, 380);
    p.fillPath(land, QColor(92, 150, 84));
    // The lower corners lie on the mountain's slopes, which are at y 176.5 for x 440 and 175.7 for
    // x 500. If the peak moves, these must move too.
    QPainterPath snow;
    snow.moveTo(470, 150);
    snow.lineTo(440, 177);
    snow.lineTo(500, 176);
    snow.closeSubpath();
    p.fillPath(snow, Qt::white);
    QPainterPath sea;
    sea.moveTo(0, 380);
    sea.lineTo(0, 300);
    // Draws 18 waves of 20 pixels, ending at x 360. The control point alternates between y 292 and
    // 298, which makes crests 4 pixels and 1 pixel high.
    for (int x = 0; x <= 340; x += 20)
        sea.quadTo(x + 10, 292 + (x / 20 % 2) * 6, x + 20, 300);
    sea.lineTo(360, 380);
    p.fillPath(sea, QColor(30, 110, 180));
    // Painted after the sea and ending at x 330, inside it, so the river visibly runs into the
    // water.
    QPainterPath river;
    river.moveTo(560, 200);
    river.cubicTo(520, 260, 470, 280, 420, 320);
    river.cubicTo(390, 345, 360, 350, 330, 352);
    p.setPen(QPen(QColor(40, 130, 200), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);

    cloud(p, QPointF(470, 58), 1.2, QColor(250, 252, 255));
    for (int i = 0; i < 6; ++i)
        drop(p, QPointF(430 + i * 17, 120 + (i % 2) * 14), 7, QColor(40, 120, 200));

    QPainterPath up;
    up.moveTo(160, 285);
    up.cubicTo(150, 230, 190, 190, 180, 130);
    arrow(p, up, QColor(240, 120, 30));
    QPainterPath across;
    across.moveTo(210, 92);
    across.cubicTo(280, 60, 340, 56, 400, 66);
    arrow(p, across, QColor(90, 90, 160));
    QPainterPath back;
    back.moveTo(420, 335);
    back.cubicTo(380, 372, 300, 370, 250, 350);
    arrow(p, back, QColor(20, 80, 150));

    p.setFont(font(17));
    p.setPen(QColor(20, 40, 70));
    p.drawText(QPointF(60, 215), QStringLiteral("Evaporation"));
    p.drawText(QPointF(240, 44), QStringLiteral("Condensation"));
    p.drawText(QPointF(520, 150), QStringLiteral("Rain"));
    p.setPen(Qt::white);
    p.drawText(QPointF(40, 350), QStringLiteral("Collection"));
    return img;
}

QImage rainCloud()
{
    QImage img(260, 220, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), QColor(150, 165, 185), QColor(210, 220, 232));
    cloud(p, QPointF(130, 40), 1.5, QColor(110, 120, 138));
    cloud(p, QPointF(120, 52), 1.2, QColor(132, 142, 160));
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 6; ++i)
            drop(p, QPointF(48 + i * 34 + row * 10, 132 + row * 30 + (i % 2) * 8), 9,
                QColor(50, 120, 210));
    }
    return img;
}

QImage experiment()
{
    QImage img(900, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), QColor(253, 246, 227), QColor(240, 226, 190));
    p.fillRect(QRectF(0, 470, 900, 130), QColor(170, 120, 70));

    // The jar, warm water at the bottom, a plate of ice on top.
    const QRectF jar(330, 190, 240, 290);
    QPainterPath glass;
    glass.addRoundedRect(jar, 26, 26);
    p.fillPath(glass, QColor(220, 240, 250, 170));
    QPainterPath water;
    water.addRoundedRect(QRectF(jar.left() + 8, 380, jar.width() - 16, 92), 20, 20);
    p.fillPath(water, QColor(70, 150, 220, 200));
    p.setPen(QPen(QColor(120, 150, 170), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);
    for (int i = 0; i < 4; ++i) {
        QPainterPath steam;
        const qreal x = 380 + i * 45;
        steam.moveTo(x, 370);
        steam.cubicTo(x - 14, 340, x + 14, 310, x, 280);
        p.setPen(QPen(QColor(255, 255, 255, 200), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(steam);
    }
    // The steam's pen is still set and would outline the plate and the ice.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 240));
    p.drawRoundedRect(QRectF(300, 172, 300, 22), 10, 10);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(200, 235, 255));
        p.drawRoundedRect(QRectF(345 + i * 55, 130, 42, 42), 8, 8);
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawRoundedRect(QRectF(352 + i * 55, 136, 14, 10), 4, 4);
    }
    for (int i = 0; i < 7; ++i)
        drop(p, QPointF(350 + i * 32, 210 + (i % 3) * 12), 8, QColor(60, 140, 220));

    p.setPen(QColor(70, 40, 10));
    p.setFont(font(38));
    p.drawText(
        QRectF(0, 24, 900, 60), Qt::AlignHCenter, QStringLiteral("Our experiment: rain in a jar"));
    p.setFont(font(20, false));
    p.drawText(QRectF(40, 500, 820, 90), Qt::AlignHCenter | Qt::TextWordWrap,
        QStringLiteral("Warm water evaporates, the cold plate of ice makes the vapour "
                       "condense, and drops of \"rain\" fall back into the jar."));
    return img;
}

QImage videoFrame(int index, int count)
{
    // Runs from 0 at the first frame to 1 at the last, so index must stay below count. A single
    // frame gets 1, the finished picture, which also avoids a division by zero.
    const qreal t = count > 1 ? qreal(index) / (count - 1) : 1.0;
    QImage img(640, 360, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), QColor(20 + int(60 * t), 50 + int(90 * t), 110 + int(100 * t)),
        QColor(250, 170 + int(50 * t), 110 + int(100 * t)));
    // The centre climbs from y 330 to 110. At t 0 the disc's top is at 290, where the water
    // painted next begins, so the sun rises out of it.
    sun(p, QPointF(500, 330 - 220 * t), 40);
    p.fillRect(QRectF(0, 290, 640, 70), QColor(30, 100, 170));
    for (int i = 0; i < 8; ++i) {
        // Each drop climbs from y 300 towards 40 and fades on the way, three cycles per video. The
        // 0.37 spreads them out: drop 1 at t 0.5 has phase 0.87, so y is about 74 and alpha 33.
        const qreal phase = std::fmod(t * 3 + i * 0.37, 1.0);
        drop(p, QPointF(40 + i * 75, 300 - phase * 260), 8,
            QColor(180, 225, 255, int(255 * (1 - phase))));
    }
    // The title is hidden until t 0.2 and full from 0.6; at t 0.5 alpha is 0.75.
    const qreal alpha = qBound(0.0, (t - 0.2) / 0.4, 1.0);
    p.setFont(font(52));
    p.setPen(QColor(0, 0, 0, int(120 * alpha)));
    p.drawText(QRectF(3, 103, 640, 80), Qt::AlignHCenter, QStringLiteral("The Water Cycle"));
    p.setPen(QColor(255, 255, 255, int(255 * alpha)));
    p.drawText(QRectF(0, 100, 640, 80), Qt::AlignHCenter, QStringLiteral("The Water Cycle"));
    p.setFont(font(22, false));
    p.drawText(
        QRectF(0, 180, 640, 40), Qt::AlignHCenter, QStringLiteral("A science project by Class 5B"));
    return img;
}

} // namespace DemoArt

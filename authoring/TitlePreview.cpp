/*
 * Shows the title area in layers: paintEvent() fills the background colour, and the picture and
 * the three labels are child widgets above it. Positions are held in twips and turned into pixels
 * on each resize, so the titles keep their place while their width follows the widget.
 */
#include "TitlePreview.h"

#include "StretchedImage.h"
#include "Twips.h"

#include <QLabel>
#include <QPainter>

namespace {
QLabel *makeTitle(QWidget *parent, const QString &text, qreal points)
{
    auto *label = new QLabel(text, parent);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

TitlePreview::TitlePreview(QWidget *parent)
    : QWidget(parent)
    , Image1(new StretchedImage(this))
{
    setAccessibleName(QStringLiteral("Title preview"));
    LView[0] = makeTitle(this, QStringLiteral("Project title"), 12);
    LView[1] = makeTitle(this, QStringLiteral("Project title"), 12);
    LView[2] = makeTitle(this, QStringLiteral("Second title"), 8.25);
    LView[1]->setAccessibleName(QStringLiteral("Project title shadow"));
    // A later child lies above an earlier one, so without this the shadow would cover the title.
    LView[1]->stackUnder(LView[0]);
}

void TitlePreview::setBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void TitlePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

void TitlePreview::resizeEvent(QResizeEvent *)
{
    Image1->setGeometry(rect());
    const auto place = [this](QLabel *label, int left, int top, int height) {
        // The left margin is kept on the right too: at 3000 twips wide, a left of 180 gives 3000 -
        // 360 = 2640.
        label->setGeometry(
            Twips::toPixels(QRect(left, top, Twips::fromPixels(width()) - 2 * left, height)));
    };
    place(LView[0], 180, 180, 405);
    // The shadow lies just below the title, as in the player.
    place(LView[1], 180, 225, 405);
    place(LView[2], 180, 690, 300);
}

#include "frm2.h"

#include <QLineEdit>

frm2::frm2(QWidget *parent)
    : DesignedForm(QStringLiteral("frm2"), QStringLiteral("Step 2: Video, Music and Colors"), 11235,
        6630, parent)
{
    Text1 = makeTextBox(QStringLiteral("Start Video"), 500, 2040, 180, 7635, 315);
    Text2 = makeTextBox(QStringLiteral("Background music"), 500, 2040, 600, 7635, 315);
    Text3 = makeTextBox(QStringLiteral("Background picture"), 500, 2040, 1020, 7635, 315);
    m_colours[0] = QColor(0, 0, 0);
    m_colours[1] = QColor(128, 128, 0);
    m_colours[2] = QColor(11, 111, 98);
    m_colours[3] = QColor(216, 181, 18);
    centreOnScreen();
}

QColor frm2::colour(int index) const
{
    return m_colours[index];
}

void frm2::setColour(int index, const QColor &colour)
{
    m_colours[index] = colour;
}

void frm2::stopPreview() { }

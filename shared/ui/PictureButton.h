#pragma once

#include "Artwork.h"
#include "KeyboardButton.h"

#include <QIcon>

// An image that acts as a button: hover and press feedback, a tool tip that is
// also its accessible name, and the program's own mouse pointer.
class PictureButton : public KeyboardButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
    // A button of a bar: the program's face for the glyph, the tool tip that
    // names it and, when given, the caption beside the face.
    PictureButton(QWidget *parent, Artwork::Glyph glyph, const QString &toolTip,
        const QString &caption = QString());

    // The face drawn in the button; the caption, when set, goes beside it.
    void setFace(const QIcon &face)
    {
        m_face = face;
        update();
    }
    QIcon face() const { return m_face; }

    // A plate of the bar's colours behind face and caption, for buttons that
    // sit on a picture rather than on a bar.
    void setPlate(bool plate)
    {
        m_plate = plate;
        update();
    }
    bool hasPlate() const { return m_plate; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    QIcon m_face;
    bool m_hovered = false;
    bool m_plate = false;
};

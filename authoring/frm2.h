#pragma once

#include "DesignedForm.h"

#include <QColor>

class QLineEdit;

// Wizard step 2: start video, background music, background picture and the
// four colours, previewed in a media pane and a mock-up of the title area.
class frm2 : public DesignedForm
{
    Q_OBJECT
public:
    explicit frm2(QWidget *parent = nullptr);

    // Colour 0 .. 3 (title, shadow, second title, background), as its label shows it.
    QColor colour(int index) const;
    // Sets the label and brings the mock-up up to date, as a colour choice does.
    void setColour(int index, const QColor &colour);
    // Stops the media pane.
    void stopPreview();

    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *Text3;

private:
    QColor m_colours[4];
};

#pragma once

#include "Artwork.h"

#include <QImage>
#include <QString>
#include <QWidget>

class ButtonBar;
class PictureButton;
class QLineEdit;

// A window of the authoring tool as it was designed: a fixed client area in
// twips over the tool's backdrop picture, with its controls placed by their
// designed twips. The start window and the four wizard steps are made this way.
class DesignedForm : public QWidget
{
    Q_OBJECT
public:
    // name is the form's name ("frm1"); the steps are told apart by it.
    DesignedForm(const QString &name, const QString &title, int widthTwips, int heightTwips,
        QWidget *parent = nullptr);

    // Stretched over the whole client area; a null picture shows the backdrop.
    void setBackgroundPicture(const QImage &picture);
    const QImage &backgroundPicture() const { return m_picture; }

    // Places the window in the middle of the screen.
    void centreOnScreen();

protected:
    void place(QWidget *control, int left, int top, int width, int height);
    // A read-only text box used as a caption; it takes no focus.
    QLineEdit *makeCaption(const QString &text, int left, int top, int width, int height);
    enum class Focus { SelectsAll, Plain };
    // A text box named after its caption for screen readers; by default its whole
    // text is selected when it gets the focus.
    QLineEdit *makeTextBox(const QString &caption, int maxLength, int left, int top, int width,
        int height, Focus focus = Focus::SelectsAll);
    // A picture button named by its tool tip, with the tool's pointer.
    PictureButton *makeButton(Artwork::Glyph glyph, const QString &toolTip, const QString &caption,
        int left, int top, int width, int height);
    // The buttons on the bar at the foot of a wizard step, each where every
    // step that has it puts it.
    enum class StepButton { Exit, Previous, Next, Finish };
    PictureButton *makeStepButton(StepButton button);
    // The bar behind a row of buttons.
    ButtonBar *makeBar(int left, int top, int width, int height);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QImage m_picture;
};

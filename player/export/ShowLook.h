#pragma once

#include "Artwork.h"

#include <QFont>
#include <QString>

class PictureButton;
class QLabel;
class QWidget;

// How the player's main window looks: the titles' and the page list's type,
// the style of the list and of the Auto Read box, and the making of its title
// labels and picture buttons. The window and the exported pictures of it
// share this one description.
namespace ShowLook {

// The project title and its shadow.
QFont titleFont();
// The second title line.
QFont secondTitleFont();
QFont pageListFont();

// Dark grey with white words; the page shown marked in amber.
QString pageListStyleSheet();
// The box's words in the bar's type, beside the box.
QString autoReadStyleSheet();

// A title label: wrapping words from its top left corner, leaving clicks to the window.
QLabel *makeTitleLabel(QWidget *parent, const QFont &font);
// A button of the bar with its face, tool tip (also its name) and caption.
PictureButton *makeButton(QWidget *parent, Artwork::Glyph glyph, const QString &toolTip,
    const QString &caption = QString());

} // namespace ShowLook

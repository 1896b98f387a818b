#pragma once

#include "Artwork.h"
#include "MainLayout.h"

#include <QFont>
#include <QString>

// How the player's main window looks: the titles' and the page list's type,
// the style of the list and of the Auto Read box. The window and the exported
// pictures of it share this one description.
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

// A button of the bar: its face, its tool tip (also its name) and its caption.
struct BarButton
{
    Artwork::Glyph glyph;
    QString toolTip;
    QString caption; // "" for a face alone
};
// The button standing for control, one of the bar's from ComNext to ComHelp.
BarButton barButton(MainLayout::Control control);

} // namespace ShowLook

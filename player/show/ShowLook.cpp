/*
 * Holds the main window's fonts, style sheets and button faces as plain functions without state.
 * The three fonts come from one helper and differ only in size and weight. barButton() ties a
 * control of MainLayout to its glyph, tool tip and caption.
 */
#include "ShowLook.h"

#include <QCoreApplication>

namespace {

// The size is a qreal so that the second title keeps its 13.5 points.
QFont sansFont(qreal points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Guides the choice of another sans serif face where DejaVu Sans is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

namespace ShowLook {

QFont titleFont()
{
    return sansFont(24, false);
}

QFont secondTitleFont()
{
    return sansFont(13.5, true);
}

QFont pageListFont()
{
    return sansFont(12, true);
}

// Without the focus the list's rim has the colour of its background. It is there at the same width
// all the time, so gaining the focus recolours it and does not resize the room for the rows.
QString pageListStyleSheet()
{
    // With the keyboard on it, the list and its chosen row wear the amber rim
    // the buttons wear when pointed at.
    return QStringLiteral(
        "QListWidget { background: rgb(64,64,64); color: white; outline: 0;"
        " border: 2px solid rgb(64,64,64); }"
        "QListWidget:focus { border-color: rgb(255,214,102); }"
        "QListWidget::item { padding: 1px 6px; }"
        "QListWidget::item:selected { background: rgb(255,196,64); color: rgb(32,32,32); }"
        "QListWidget::item:selected:focus { border: 2px solid white; }"
        "QListWidget::item:hover:!selected { background: rgb(88,88,88); }");
}

QString autoReadStyleSheet()
{
    // The transparent border serves the same end: it holds the place of the dotted focus line, so
    // the words do not move when the box gains the focus.
    return QStringLiteral(
        "QCheckBox { color: white; font-weight: bold; spacing: 4px; padding: 0 3px 0 0;"
        " border: 1px solid transparent; border-radius: 4px; }"
        "QCheckBox:focus { border: 1px dotted rgba(255,255,255,150); }"
        "QCheckBox:disabled { color: rgb(200,200,200); }"
        "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid rgb(220,228,240);"
        " border-radius: 3px; background: rgba(0,0,0,60); }"
        "QCheckBox::indicator:hover { border-color: rgb(255,214,102); }"
        "QCheckBox::indicator:checked { background: rgb(255,196,64); border-color: "
        "rgb(255,230,160); }");
}

BarButton barButton(MainLayout::Control control)
{
    using Glyph = Artwork::Glyph;
    // The caption is looked up at each call, so it follows the translator installed at that
    // moment. The tool tips are given as they stand, untranslated.
    const auto caption
        = [](const char *text) { return QCoreApplication::translate("ShowLook", text); };
    switch (control) {
    case MainLayout::ComNext:
        return {Glyph::Next, QStringLiteral("Go next page"), caption("Next")};
    case MainLayout::ComBack:
        return {Glyph::Back, QStringLiteral("Go previous page"), caption("Back")};
    case MainLayout::ComTalke:
        return {Glyph::Talk, QStringLiteral("Read current page"), caption("Read")};
    case MainLayout::ComStop:
        return {Glyph::Pause, QStringLiteral("Pause reading"), caption("Pause")};
    case MainLayout::ComResume:
        return {Glyph::Resume, QStringLiteral("Resume reading"), caption("Resume")};
    // This button and the two after it have an empty caption and show a face alone.
    case MainLayout::ComExit:
        return {Glyph::Exit, QStringLiteral("Exit project"), QString()};
    case MainLayout::ComMin:
        return {Glyph::Minimize, QStringLiteral("Minimize project"), QString()};
    case MainLayout::ComHelp:
        return {Glyph::Help, QStringLiteral("Help"), QString()};
    default:
        break;
    }
    // Stops a debug build; where asserts are compiled out, the caller gets the Help face with no
    // words.
    Q_ASSERT_X(false, "ShowLook::barButton", "not a button of the bar");
    return {Glyph::Help, QString(), QString()};
}

} // namespace ShowLook

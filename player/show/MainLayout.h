#pragma once

#include <QRect>
#include <array>

// The main window's arrangement in twips: the designed positions, the rules
// that follow a resize, and the two animations of the page list and page view.
// Kept apart from the widgets so the figures can be checked without a display.
class MainLayout
{
public:
    enum Control {
        BKPicture,
        ImageBar,
        LabelCaptionShadow,
        LabelCaption,
        LabelSupervisors,
        MP,
        ComNext,
        ComBack,
        ComTalke,
        ComStop,
        ComResume,
        ComExit,
        ComMin,
        ComHelp,
        List1,
        WB,
        List2,
        ComAutoRead,
        ControlCount
    };

    MainLayout();

    QRect &operator[](Control c) { return m_rects[c]; }
    const QRect &operator[](Control c) const { return m_rects[c]; }

    // The window was resized to w x h twips (not minimized).
    void resize(int w, int h);

    // The Auto Read box with its words beside it, which the designed 195 twips
    // cannot hold: the box keeps its left edge, Pause and Resume make way.
    void setAutoReadSize(const QSize &twips);

    // The controls that share the button bar (ComResume takes ComStop's place).
    static const std::array<Control, 9> &barControls();
    // True when no two bar controls overlap or touch closer than the gap
    // the design leaves between Back and Next.
    bool barFits() const;
    // The smallest window, in whole pixels given as twips, at which the bar
    // fits and the page view still opens to a readable height.
    QSize minimumSize() const;

    // One frame of the opening animation; false once both are fully open.
    // animPhase goes 0 (list opening), 1 (page view opening), 2 (done).
    bool openingFrame(int &animPhase, int w, int h);
    void startOpening() { m_step = 0; }

    // One frame of the closing animation; false once the list is down to 500 twips.
    // pageViewHidden is set on the frame the page view reaches 400 twips.
    bool closingFrame(int &animPhase, bool &pageViewHidden);
    void startClosing(int &animPhase)
    {
        animPhase = 0;
        m_step = 0;
    }

private:
    std::array<QRect, ControlCount> m_rects;
    int m_step = 0;
};

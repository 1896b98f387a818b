/*
 * Works out, in twips, where each control of the main window goes, holding plain rectangles and
 * touching no widget. The constructor stores the designed places, setAutoReadSize makes room for
 * the check box's words, and resize fits the rest to a window size; minimumSize repeats resize on
 * a copy until barFits accepts the bar. The opening and closing frames change only the page list's
 * width and the page view's height, which resize leaves alone. Both animations share m_step, while
 * the caller keeps the phase between frames.
 */
#include "MainLayout.h"

#include "Twips.h"

namespace {
// The Auto Read box as designed, and where Pause is designed to begin after it.
constexpr QRect DesignedAutoRead(1560, 3180, 195, 195);
constexpr int DesignedStopLeft = 1830;
} // namespace

// Some of these are only starting values: resize replaces the shadow's and background's rectangles
// whole and puts Resume on top of Pause.
MainLayout::MainLayout()
{
    auto set = [this](Control c, int left, int top, int width, int height) {
        m_rects[c] = QRect(left, top, width, height);
    };
    set(BKPicture, 5580, 4320, 3615, 1875);
    set(ImageBar, 0, 3060, 11040, 495);
    set(LabelCaptionShadow, 690, 870, 1215, 615);
    set(LabelCaption, 3180, 120, 1215, 615);
    set(LabelSupervisors, 3180, 780, 2265, 420);
    set(MP, 6900, 3060, 2160, 495);
    set(ComNext, 5220, 3060, 1605, 495);
    set(ComBack, 3420, 3060, 1605, 495);
    set(ComTalke, 300, 3060, 1200, 495);
    set(ComStop, DesignedStopLeft, 3060, 1185, 495);
    set(ComResume, 660, 180, 1185, 495);
    set(ComExit, 10230, 3060, 465, 495);
    set(ComMin, 9720, 3060, 465, 495);
    set(ComHelp, 9180, 3060, 465, 495);
    // The page list and page view start closed; the opening animation opens them.
    set(List1, 3195, 1230, 0, 1755);
    set(WB, 120, 3660, 4515, 0);
    set(List2, 6540, 1860, 1035, 645);
    m_rects[ComAutoRead] = DesignedAutoRead;
}

void MainLayout::setAutoReadSize(const QSize &size)
{
    QRect &autoRead = m_rects[ComAutoRead];
    // Starting from the designed box each time lets a later, smaller size shrink it and bring
    // Pause back.
    autoRead = DesignedAutoRead;
    if (size.width() > autoRead.width() || size.height() > autoRead.height()) {
        // The box keeps its left edge; its words sit level with those of the
        // buttons beside it.
        const QRect &talk = m_rects[ComTalke];
        autoRead.setSize(size.expandedTo(autoRead.size()));
        autoRead.moveTop(talk.top() + (talk.height() - autoRead.height()) / 2);
    }
    // The designed gap is 1830 - (1560 + 195) = 75. A box 1200 wide ends at 2760, so Pause moves
    // to 2835; Resume follows at the next resize.
    const int gap = DesignedStopLeft - (DesignedAutoRead.left() + DesignedAutoRead.width());
    m_rects[ComStop].moveLeft(qMax(DesignedStopLeft, autoRead.left() + autoRead.width() + gap));
}

void MainLayout::resize(int w, int h)
{
    QRect &caption = m_rects[LabelCaption];
    caption.setWidth(w - caption.left());
    m_rects[LabelCaptionShadow] = caption.translated(30, 30);
    QRect &second = m_rects[LabelSupervisors];
    second.moveLeft(caption.left());
    second.setWidth(caption.width());
    m_rects[BKPicture] = QRect(0, 0, w, h);
    QRect &wb = m_rects[WB];
    wb.setWidth(w);
    wb.moveLeft(0);
    QRect &bar = m_rects[ImageBar];
    // setTop keeps the bottom edge and so alters the height, which is why the height is set after
    // it.
    bar.setTop(m_rects[MP].top());
    bar.setHeight(m_rects[MP].height());
    bar.setWidth(w);
    m_rects[ComNext].moveLeft(w / 2);
    m_rects[ComBack].moveLeft(m_rects[ComNext].left() - m_rects[ComBack].width() - 60);
    m_rects[ComResume].moveTopLeft(m_rects[ComStop].topLeft());
    // The right-hand group is placed from the window's edge inwards, each control from the one
    // before, so the order matters. At w = 12000: Exit 11525, Minimize 11060, Help 10595, MP 8315.
    m_rects[ComExit].moveLeft(w - m_rects[ComExit].width() - 10);
    m_rects[ComMin].moveLeft(m_rects[ComExit].left() - m_rects[ComMin].width());
    m_rects[ComHelp].moveLeft(m_rects[ComMin].left() - m_rects[ComHelp].width());
    m_rects[MP].moveLeft(m_rects[ComHelp].left() - m_rects[MP].width() - 120);
}

const std::array<MainLayout::Control, 9> &MainLayout::barControls()
{
    static const std::array<Control, 9> controls {
        ComTalke, ComAutoRead, ComStop, ComBack, ComNext, MP, ComHelp, ComMin, ComExit};
    return controls;
}

bool MainLayout::barFits() const
{
    constexpr int gap = 60;
    const auto &bar = barControls();
    for (size_t i = 0; i < bar.size(); ++i) {
        for (size_t j = i + 1; j < bar.size(); ++j) {
            // Help, Minimize and Exit are designed edge to edge, as one group.
            auto inGroup = [](Control c) { return c == ComHelp || c == ComMin || c == ComExit; };
            const bool grouped = inGroup(bar[i]) && inGroup(bar[j]);
            const int apart = grouped ? 0 : gap;
            // Either control may be the left one, so each is widened to the right in turn. A gap
            // of exactly 60 passes, as does edge to edge within the group.
            if (m_rects[bar[i]].adjusted(0, 0, apart, 0).intersects(m_rects[bar[j]])
                || m_rects[bar[j]].adjusted(0, 0, apart, 0).intersects(m_rects[bar[i]]))
                return false;
        }
    }
    return true;
}

QSize MainLayout::minimumSize() const
{
    // The bar's rules only move controls apart as the window widens.
    MainLayout layout = *this;
    int w = Twips::PerPixel;
    // Height 0 will do, since only the background uses it. With the designed Auto Read box,
    // ComNext and MP decide the width: they are 60 apart at 10700.
    for (layout.resize(w, 0); !layout.barFits(); layout.resize(w, 0))
        w += Twips::PerPixel;
    // Room below the bar for a page view of a few lines.
    constexpr int pageViewHeight = 1500;
    const int h = layout[WB].top() + pageViewHeight + 100;
    return QSize(w, (h + Twips::PerPixel - 1) / Twips::PerPixel * Twips::PerPixel);
}

bool MainLayout::openingFrame(int &animPhase, int w, int h)
{
    if (animPhase >= 2)
        return false;
    // The step grows by 10 a frame, so the movement speeds up: from a step of 0, a closed list
    // becomes 10, 30, then 60 wide.
    m_step += 10;
    if (animPhase == 0) {
        QRect &list = m_rects[List1];
        const int target = w - list.left();
        const int width = list.width() + m_step;
        if (width > target) {
            list.setWidth(target);
            animPhase = 1;
            m_step = 0;
        } else {
            list.setWidth(width);
        }
    }
    // Not "else": the page view takes its first (zero) step in the frame the list finishes.
    if (animPhase == 1) {
        QRect &wb = m_rects[WB];
        const int target = h - wb.top() - 100;
        const int height = wb.height() + m_step;
        if (height > target) {
            wb.setHeight(target);
            animPhase = 2;
        } else {
            wb.setHeight(height);
        }
    }
    return true;
}

bool MainLayout::closingFrame(int &animPhase, bool &pageViewHidden)
{
    // The phase must be 0 for the page view to shrink first; any other value goes straight to the
    // list.
    m_step += 10;
    if (animPhase == 0) {
        QRect &wb = m_rects[WB];
        const int height = wb.height() - m_step;
        if (height < 400) {
            wb.setHeight(400);
            animPhase = 1;
            m_step = 0;
            pageViewHidden = true;
        } else {
            wb.setHeight(height);
        }
        // In the frame that ends the page view's part, the list is handled too, with a step of 0.
        if (animPhase == 0)
            return true;
    }
    QRect &list = m_rects[List1];
    const int width = list.width() - m_step;
    if (width < 500) {
        list.setWidth(500);
        // The width set here is new, so the rectangles still need applying after false.
        return false;
    }
    list.setWidth(width);
    return true;
}

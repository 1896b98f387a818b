#pragma once

#include "AgentLoader.h"
#include "MouthShape.h"
#include "MouthStyle.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

class QPainter;

// The agent as its window shows it, drawn into any painter: the skin, cut to
// its outline, with the eyes behind the face and the speaking mouth over it,
// all placed by the agent file's header. Needs no display.
class AgentPortrait
{
public:
    explicit AgentPortrait(const AgentData &agent);

    // The window's size, the skin's.
    QSize size() const { return m_skin.size(); }
    // Where the eyes rest, in twips, and how far they may wander.
    QPoint eyesHome() const;
    // The mouth's rectangle in the window.
    QRect mouthRect() const { return m_mouth; }

    // Draws the agent with its window's top left corner at `at`: face is the
    // picture number shown (1 .. 7; 0 none), eyes the eyes' place in twips.
    void paint(QPainter &painter, const QPoint &at, int face, const QPoint &eyesTwips,
        const MouthShape &mouth) const;

private:
    AgentData m_agent;
    QImage m_skin;
    QRegion m_outline;
    QPoint m_face;
    QRect m_mouth;
    MouthStyle m_style;
    bool m_mouthInside = true;
    // The agent without its mouth, as last drawn.
    mutable QImage m_still;
    mutable int m_stillFace = -1;
    mutable QPoint m_stillEyes;
};

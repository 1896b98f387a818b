/*
 * Draws the agent in two layers: a kept still picture of skin, eyes and face, and the mouth
 * painted over it at each call. The constructor turns the header's twips into window pixels once,
 * while the eyes stay in twips until they are drawn. paint() is const but writes the mutable still
 * picture and the look it was made for, so two threads must not paint with one portrait at once.
 */
#include "AgentPortrait.h"

#include "AgentFormat.h"
#include "MouthPainter.h"
#include "SkinOutline.h"
#include "Twips.h"

#include <QPainter>

AgentPortrait::AgentPortrait(const AgentData &agent)
    : m_agent(agent)
    , m_skin(agent.pictures[AgentFormat::Skin])
    , m_outline(SkinOutline::region(m_skin))
    , m_style(MouthStyle::fromSettings(agent.mouthSettings))
{
    const AgentHeader &h = agent.header;
    m_face = QPoint(Twips::toPixels(h.record(AgentFormat::FaceLeft)),
        Twips::toPixels(h.record(AgentFormat::FaceTop)));
    m_mouth
        = Twips::toPixels(QRect(h.record(AgentFormat::MouthLeft), h.record(AgentFormat::MouthTop),
            h.record(AgentFormat::MouthWidth), h.record(AgentFormat::MouthHeight)));
}

QPoint AgentPortrait::eyesHome() const
{
    return QPoint(m_agent.header.record(AgentFormat::EyesHomeLeft),
        m_agent.header.record(AgentFormat::EyesHomeTop));
}

void AgentPortrait::paint(QPainter &painter, const QPoint &at, int face, const QPoint &eyesTwips,
    const MouthShape &mouth) const
{
    if (m_skin.isNull())
        return;
    // The face and eyes change a few times a second, the mouth at every frame:
    // the still part is drawn once for each look.
    if (m_still.isNull() || face != m_stillFace || eyesTwips != m_stillEyes) {
        m_still = QImage(m_skin.size(), QImage::Format_ARGB32_Premultiplied);
        m_still.fill(Qt::transparent);
        QPainter still(&m_still);
        // The window is its skin's outline; an outline of nothing leaves it whole.
        still.setClipRegion(m_outline.isEmpty() ? QRegion(m_skin.rect()) : m_outline);
        still.drawImage(0, 0, m_skin);
        still.drawImage(QPoint(Twips::toPixels(eyesTwips.x()), Twips::toPixels(eyesTwips.y())),
            m_agent.pictures[AgentFormat::Eyes]);
        // The number is also the index into the pictures, so 0 or a number outside the range
        // leaves the skin and eyes without a face.
        if (face >= 1 && face <= 7)
            still.drawImage(m_face, m_agent.pictures[size_t(face)]);
        m_stillFace = face;
        m_stillEyes = eyesTwips;
    }
    painter.drawImage(at, m_still);
    // The mouth's rectangle counts from the window's corner, so the painter is moved there; save
    // and restore keep the shift and the antialiasing out of the caller's later drawing.
    painter.save();
    painter.translate(at);
    if (!m_mouthInside)
        painter.setClipRegion(m_outline);
    painter.setRenderHint(QPainter::Antialiasing);
    MouthPainter::paint(painter, QRectF(m_mouth), mouth, m_style);
    painter.restore();
}

#pragma once

#include "EyeWander.h"

#include <QPoint>
#include <array>

class RandomSource;

// What the agent's timer does on each tick: now and then an expression face in
// place of the neutral one and back, and eyes that wander a few twips at a time.
// Faces are known by handle, as the window compares them: 0 is the empty picture,
// so two empty pictures count as the same face.
class AgentAnimation
{
public:
    static constexpr int NeutralInterval = 700; // ms, after a tick that brings the neutral face
    static constexpr int ExpressionInterval = 400;
    static constexpr int LoadInterval = 500;

    // Handles of faces 1 .. 7 (index 0 unused). The neutral face becomes the current
    // and the shown face.
    void setFaces(const std::array<int, 8> &handles);
    // All faces empty; the interval and the eyes stay as they are.
    void clearFaces() { setFaces({}); }

    int face(int picture) const { return m_faces.at(picture); }
    int currentFace() const { return m_current; }
    // The face the face image shows.
    int shownFace() const { return m_shown; }
    int interval() const { return m_interval; }
    void setInterval(int ms) { m_interval = ms; }

    void setEyes(QPoint home, const EyeWander::Limits &limits)
    {
        m_home = home;
        m_limits = limits;
    }
    void setEyesPosition(QPoint eyes) { m_eyes = eyes; }
    QPoint eyesPosition() const { return m_eyes; }
    void setEyesWander(bool wander) { m_wander = wander; }
    bool eyesWander() const { return m_wander; }

    // The expression for an action number: 151 .. 210 picture 2, 101 .. 150
    // picture 3, 61 .. 100 picture 4, 31 .. 60 picture 5, 11 .. 30 picture 6,
    // 1 .. 10 picture 7; 0 for any other number.
    static int expressionFor(int action);

    // Above 500 nothing happens. While an expression shows, any other number
    // becomes 0 (in the caller's variable too): back to neutral for 700 ms. From
    // the neutral face a number of a band brings its expression for 400 ms.
    void changeAction(int &action);

    // One timer tick: an action number 0 .. 999; then, when it is still 300 or
    // more and the eyes may wander, one eye step 0 .. 5.
    void tick(RandomSource &random);

private:
    std::array<int, 8> m_faces {};
    int m_current = 0;
    int m_shown = 0;
    int m_interval = LoadInterval;
    QPoint m_home;
    QPoint m_eyes;
    EyeWander::Limits m_limits;
    bool m_wander = false;
};

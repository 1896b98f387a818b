#pragma once

#include "AgentAnimation.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;
class SpeechControl;

// The talking agent's window: borderless, cut to the outline of its skin, with
// the eyes behind the face, the speaking mouth over it and a timer that brings
// the face to life. Hosts place it and adopt it as a child window.
class FrmAgent : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAgent(QWidget *parent = nullptr);

    // Loads the agent file (a name relative to the application folder) and shows
    // the window, animating. False, with *error saying which file and what is
    // wrong, on failure; the window is then hidden and empty.
    bool LoadAgent(const QString &agentFile, QString *error = nullptr);

    // Copies logical bytes StartPOS .. EndPOS of an agent file into the
    // temporary file; *result is its path, or empty when the range is empty.
    bool GetFromMain(const QString &AgentFile, double StartPOS, double EndPOS, QString *result,
        QString *error = nullptr);

    // Hides the window, stops the timer and the speech, forgets the agent.
    void StartNew();

    // May set PicNum to 0 (an expression was showing).
    void ChangeAction(int &PicNum);

    // Gives sknFrm the size, outline and background of the skin in AltPic, and shows it.
    static void SkinMe(FrmAgent *sknFrm, QLabel *AltPic);
    // The outline of the picture in picSkin; empty means no outline at all.
    static QRegion MakeRegion(const QLabel *picSkin);

    // What a host does: the window becomes its child, shown inside its client area.
    void adoptInto(QWidget *host);
    void moveTwips(int left, int top);
    QSize sizeTwips() const;

    // Picture k (1 .. 9) of the loaded agent; empty when none.
    QImage picture(int k) const { return m_pixmaps.at(k).toImage(); }
    // Header records 1 .. 10 of the loaded agent.
    qint32 position(int record) const { return m_positions.at(record - 1); }
    const AgentAnimation &animation() const { return m_animation; }
    // The picture number (1 .. 7) the face image shows; 0 for none.
    int shownFace() const { return m_animation.shownFace(); }
    QPoint eyesTwips() const { return m_animation.eyesPosition(); }

    QLabel *Eyes;
    QLabel *Face;
    SpeechControl *Mouth;
    QLabel *Picture1;
    QTimer *Timer1;

public slots:
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    void showAnimation();

    std::array<QPixmap, 10> m_pixmaps; // by picture number; [0] unused
    std::array<qint32, 10> m_positions {}; // header records 1 .. 10, twips
    AgentAnimation m_animation;
    int m_faceOnScreen = 0;
    QPixmap m_background;
};

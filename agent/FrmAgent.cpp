/*
 * Shows one agent as a layered window and keeps it moving. LoadAgent empties the window, reads the
 * file, hands limits and faces to the animation, cuts the window to its skin and starts the timer.
 * From then on each tick, and each ChangeAction, alters the state in m_animation, and
 * showAnimation carries that state over to the labels and the timer. Positions are held in twips
 * and turned into pixels only when a widget is placed. StartNew has to come before a load, as it
 * clears what the last agent left behind.
 */
#include "FrmAgent.h"

#include "AgentFormat.h"
#include "AgentLoader.h"
#include "AgentTempFile.h"
#include "AppFolder.h"
#include "DataFolder.h"
#include "RandomSource.h"
#include "SkinOutline.h"
#include "SpeechControl.h"
#include "Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

FrmAgent::FrmAgent(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
    , Eyes(new QLabel(this))
    , Face(new QLabel(this))
    , Mouth(new SpeechControl(this))
    , Picture1(new QLabel(this))
    , Timer1(new QTimer(this))
{
    // Stays hidden for good: it only holds the skin for SkinMe, while paintEvent draws the skin on
    // the window itself.
    Picture1->hide();
    Eyes->move(0, 0);
    Face->move(0, 0);
    Mouth->setGeometry(0, 0, 0, 0);
    connect(Timer1, &QTimer::timeout, this, &FrmAgent::Timer1_Timer);
    Form_Load();
}

void FrmAgent::Form_Load()
{
    // Parked past the right edge of every screen until a host places it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->virtualGeometry().right() + 1, 0);
}

bool FrmAgent::GetFromMain(
    const QString &AgentFile, double StartPOS, double EndPOS, QString *result, QString *error)
{
    return AgentTempFile::extract(AgentFile, StartPOS, EndPOS, result, error);
}

bool FrmAgent::LoadAgent(const QString &agentFile, QString *error)
{
    // Done before any check, so every failed return below leaves the window hidden and empty, not
    // showing the former agent.
    StartNew();
    // Agents live in the application folder: a name with a folder in it, or
    // something that is not a plain file (a FIFO would block), is no agent.
    const QString path = AppFolder::path() + agentFile;
    const QFileInfo entry(path);
    // A name that does not exist passes this test and goes on to the loader, whose result then
    // decides.
    if (!DataFolder::isBareFileName(agentFile) || (entry.exists() && !entry.isFile())) {
        if (error)
            *error = tr("The agent file \"%1\" is not a file of the application folder.")
                         .arg(QDir::toNativeSeparators(agentFile));
        return false;
    }
    AgentData agent;
    if (!AgentLoader::load(path, &agent, error))
        return false;
    const AgentHeader &header = agent.header;
    // Records count from 1 and the array from 0, so record 10 lands in the last slot; position()
    // takes off the same 1.
    for (int r = 1; r <= 10; ++r)
        m_positions[r - 1] = header.record(r);

    Mouth->setGeometry(Twips::toPixels(
        QRect(header.record(AgentFormat::MouthLeft), header.record(AgentFormat::MouthTop),
            header.record(AgentFormat::MouthWidth), header.record(AgentFormat::MouthHeight))));
    Mouth->setMouthSettings(agent.mouthSettings);

    Face->move(Twips::toPixels(header.record(AgentFormat::FaceLeft)),
        Twips::toPixels(header.record(AgentFormat::FaceTop)));
    const QPoint home(
        header.record(AgentFormat::EyesHomeLeft), header.record(AgentFormat::EyesHomeTop));
    m_animation.setEyes(home,
        {header.record(AgentFormat::EyesRightLimit), header.record(AgentFormat::EyesLeftLimit),
            header.record(AgentFormat::EyesLowerLimit),
            header.record(AgentFormat::EyesUpperLimit)});
    // The animation keeps the eyes in twips and the label gets the same point in pixels. Both
    // start at home, so the first step moves from where the eyes are seen.
    m_animation.setEyesPosition(home);
    Eyes->move(Twips::toPixels(home.x()), Twips::toPixels(home.y()));
    m_animation.setEyesWander(header.eyesWander());

    for (int k = 1; k <= AgentFormat::Pictures; ++k)
        m_pixmaps[k] = QPixmap::fromImage(std::move(agent.pictures[k])); // converted in place

    Eyes->setPixmap(m_pixmaps[AgentFormat::Eyes]);
    Eyes->resize(m_pixmaps[AgentFormat::Eyes].size());
    std::array<int, 8> faces {};
    // A face without a picture is passed on as 0: if only picture 3 is missing, faces reads 0, 1,
    // 2, 0, 4, 5, 6, 7.
    for (int k = 1; k <= 7; ++k)
        faces[k] = m_pixmaps[k].isNull() ? 0 : k;
    m_animation.setFaces(faces);
    // No face has the number -1, so showAnimation must set the label. With the 0 left by StartNew,
    // a shown face of 0 would count as already drawn.
    m_faceOnScreen = -1;
    showAnimation();
    Picture1->setPixmap(m_pixmaps[AgentFormat::Skin]);
    // Makes the window visible, so it comes after the mouth, face and eyes are in place.
    SkinMe(this, Picture1);

    // Animation and timer begin with the same interval, since showAnimation compares the two and
    // restarts the countdown when they differ.
    m_animation.setInterval(AgentAnimation::LoadInterval);
    Timer1->start(AgentAnimation::LoadInterval);
    return true;
}

void FrmAgent::StartNew()
{
    // Hidden first, so the clearing below is not seen piece by piece.
    hide();
    Timer1->stop();
    Mouth->reset();
    m_pixmaps.fill(QPixmap());
    m_animation.clearFaces();
    m_background = QPixmap();
    Picture1->clear();
    Face->clear();
    Eyes->clear();
    // Matches the label just cleared: slot 0 of the pixmaps is empty too.
    m_faceOnScreen = 0;
    m_positions.fill(0);
    // The eyes are seen only through the face; the mouth is drawn over both.
    Face->raise();
    Mouth->raise();
}

void FrmAgent::ChangeAction(int &PicNum)
{
    // PicNum is passed by reference and may come back changed. The result is shown at once instead
    // of at the next tick.
    m_animation.changeAction(PicNum);
    showAnimation();
}

void FrmAgent::Timer1_Timer()
{
    m_animation.tick(RandomSource::program());
    showAnimation();
}

void FrmAgent::showAnimation()
{
    const int face = m_animation.shownFace();
    // Ticks that only move the eyes skip the pixmap, and the label is resized because faces may
    // differ in size.
    if (face != m_faceOnScreen) {
        Face->setPixmap(m_pixmaps[face]);
        Face->resize(m_pixmaps[face].size());
        m_faceOnScreen = face;
    }
    // Setting an interval restarts the countdown, so only a change is passed on.
    if (Timer1->isActive() && Timer1->interval() != m_animation.interval())
        Timer1->setInterval(m_animation.interval());
    const QPoint eyes = m_animation.eyesPosition();
    Eyes->move(Twips::toPixels(eyes.x()), Twips::toPixels(eyes.y()));
}

void FrmAgent::SkinMe(FrmAgent *sknFrm, QLabel *AltPic)
{
    const QPixmap skin = AltPic->pixmap();
    AltPic->resize(skin.size());
    sknFrm->resize(AltPic->size());
    const QRegion outline = MakeRegion(AltPic);
    // A skin of one single colour gives no outline. The mask of an earlier skin is then removed
    // and the window is a full rectangle.
    if (outline.isEmpty())
        sknFrm->clearMask();
    else
        sknFrm->setMask(outline);
    sknFrm->m_background = skin;
    sknFrm->update();
    sknFrm->show();
}

QRegion FrmAgent::MakeRegion(const QLabel *picSkin)
{
    return SkinOutline::region(picSkin->pixmap().toImage());
}

void FrmAgent::adoptInto(QWidget *host)
{
    // Changing the parent drops the frameless tool window flags and hides the widget, so it has to
    // be shown again.
    setParent(host);
    show();
}

void FrmAgent::moveTwips(int left, int top)
{
    move(Twips::toPixels(left), Twips::toPixels(top));
}

QSize FrmAgent::sizeTwips() const
{
    return Twips::fromPixels(size());
}

void FrmAgent::paintEvent(QPaintEvent *)
{
    // Between StartNew and the next SkinMe there is no skin to draw.
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

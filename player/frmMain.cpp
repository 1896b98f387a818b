#include "frmMain.h"

#include "Artwork.h"
#include "ButtonBar.h"
#include "DataFolder.h"
#include "Forms.h"
#include "Module1.h"
#include "MusicBar.h"
#include "PageEngine.h"
#include "PageView.h"
#include "PictureButton.h"
#include "ProjectReader.h"
#include "Prompts.h"
#include "SpeechControl.h"
#include "StartupTrace.h"
#include "StretchedImage.h"
#include "TextColour.h"
#include "Twips.h"
#include "VendorSite.h"
#include "WaitSeconds.h"
#include "WebPageOpener.h"

#include "FrmAgent.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QThread>

namespace {

constexpr qint64 FrameNs = 10'000'000; // the opening animation's frame
// Left free at a frame's end, so a last piece of page engine work ends in time.
constexpr qint64 EngineMarginNs = 3'000'000;

QFont sansFont(qreal points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel *makeTitleLabel(QWidget *parent, qreal points, bool bold)
{
    auto *label = new QLabel(parent);
    label->setFont(sansFont(points, bold));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

PictureButton *makeButton(QWidget *parent, Artwork::Glyph glyph, const QString &toolTip,
    const QString &caption = QString())
{
    auto *button = new PictureButton(parent);
    button->setFace(Artwork::icon(glyph));
    button->setToolTip(toolTip);
    button->setText(caption);
    button->setCursor(Artwork::pointer());
    return button;
}

} // namespace

frmMain::frmMain(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Orvanta of :"));
    setAutoFillBackground(true);
    resize(Twips::toPixels(QSize(11100, 6765)));

    // Created back to front, so later widgets are drawn over earlier ones.
    BKPicture = new StretchedImage(this);
    ImageBar = new ButtonBar(this);
    LabelCaptionShadow = makeTitleLabel(this, 24, false);
    LabelCaption = makeTitleLabel(this, 24, false);
    LabelSupervisors = makeTitleLabel(this, 13.5, true);
    LabelCaptionShadow->setAccessibleName(QStringLiteral("Title shadow"));

    ComNext = makeButton(this, Artwork::Glyph::Next, QStringLiteral("Go next page"), tr("Next"));
    ComBack
        = makeButton(this, Artwork::Glyph::Back, QStringLiteral("Go previous page"), tr("Back"));
    ComTalke
        = makeButton(this, Artwork::Glyph::Talk, QStringLiteral("Read current page"), tr("Read"));
    ComStop = makeButton(this, Artwork::Glyph::Pause, QStringLiteral("Pause reading"), tr("Pause"));
    ComResume
        = makeButton(this, Artwork::Glyph::Resume, QStringLiteral("Resume reading"), tr("Resume"));
    ComExit = makeButton(this, Artwork::Glyph::Exit, QStringLiteral("Exit project"));
    ComMin = makeButton(this, Artwork::Glyph::Minimize, QStringLiteral("Minimize project"));
    ComHelp = makeButton(this, Artwork::Glyph::Help, QStringLiteral("Help"));
    ComResume->hide();

    MP = new MusicBar(this);
    MP->setToolTip(QStringLiteral("Music control"));
    MP->setAccessibleName(QStringLiteral("Music control"));

    List1 = new QListWidget(this);
    List1->setAccessibleName(QStringLiteral("Pages"));
    List1->setFont(sansFont(12, true));
    List1->setFrameShape(QFrame::NoFrame);
    List1->setStyleSheet(QStringLiteral(
        "QListWidget { background: rgb(64,64,64); color: white; outline: 0; }"
        "QListWidget::item { padding: 2px 6px; }"
        "QListWidget::item:selected { background: rgb(255,196,64); color: rgb(32,32,32); }"
        "QListWidget::item:hover:!selected { background: rgb(88,88,88); }"));

    WB = new PageView(this);
    WB->setAccessibleName(QStringLiteral("Page"));

    ComAutoRead = new QCheckBox(this);
    ComAutoRead->setAccessibleName(QStringLiteral("Auto Read"));
    ComAutoRead->setToolTip(QStringLiteral("Auto Read"));
    ComAutoRead->setCursor(Artwork::pointer());
    ComAutoRead->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid rgb(220,228,240);"
        " border-radius: 3px; background: rgba(0,0,0,60); }"
        "QCheckBox::indicator:hover { border-color: rgb(255,214,102); }"
        "QCheckBox::indicator:checked { background: rgb(255,196,64); border-color: "
        "rgb(255,230,160); }"));

    setCursor(Qt::ArrowCursor);

    connect(List1, &QListWidget::currentRowChanged, this, &frmMain::List1_Click);
    connect(ComNext, &QAbstractButton::clicked, this, &frmMain::ComNext_Click);
    connect(ComBack, &QAbstractButton::clicked, this, &frmMain::ComBack_Click);
    connect(ComTalke, &QAbstractButton::clicked, this, &frmMain::ComTalke_Click);
    connect(ComStop, &QAbstractButton::clicked, this, &frmMain::ComStop_Click);
    connect(ComResume, &QAbstractButton::clicked, this, &frmMain::ComResume_Click);
    connect(ComMin, &QAbstractButton::clicked, this, &frmMain::ComMin_Click);
    connect(ComExit, &QAbstractButton::clicked, this, &frmMain::ComExit_Click);
    connect(ComHelp, &QAbstractButton::clicked, this, &frmMain::ComHelp_Click);
    connect(WB, &PageView::downloadBegin, this, &frmMain::WB_DownloadBegin);

    Form_Load();
    applyLayout();
}

void frmMain::Form_Load()
{
    List1->hide();
    m_layout[MainLayout::List1].setWidth(0);
    m_layout[MainLayout::WB].setHeight(0);
    // The page view shows the page alone: no menus, bars or full screen of its own.
}

void frmMain::setCaptionText(const QString &title)
{
    LabelCaption->setText(title);
    LabelCaption_Change();
}

void frmMain::LabelCaption_Change()
{
    LabelCaptionShadow->setText(LabelCaption->text());
    setWindowTitle(QStringLiteral("Orvanta of :") + LabelCaption->text());
}

void frmMain::setBackgroundColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

void frmMain::setTitleColours(const QColor &title, const QColor &shadow, const QColor &second)
{
    setTextColour(LabelCaption, title);
    setTextColour(LabelCaptionShadow, shadow);
    setTextColour(LabelSupervisors, second);
}

QSize frmMain::sizeTwips() const
{
    return Twips::fromPixels(size());
}

void frmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued: activation is delivered while Qt walks its windows, and
    // Form_Activate closes one of them.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, &frmMain::Form_Activate, Qt::QueuedConnection);
    else if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    if (isMinimized())
        return;
    const QSize s = sizeTwips();
    m_layout.resize(s.width(), s.height());
    LabelCaptionShadow->setText(LabelCaption->text());
    applyLayout();
}

QWidget *frmMain::widgetFor(MainLayout::Control control) const
{
    switch (control) {
    case MainLayout::BKPicture:
        return BKPicture;
    case MainLayout::ImageBar:
        return ImageBar;
    case MainLayout::LabelCaptionShadow:
        return LabelCaptionShadow;
    case MainLayout::LabelCaption:
        return LabelCaption;
    case MainLayout::LabelSupervisors:
        return LabelSupervisors;
    case MainLayout::MP:
        return MP;
    case MainLayout::ComNext:
        return ComNext;
    case MainLayout::ComBack:
        return ComBack;
    case MainLayout::ComTalke:
        return ComTalke;
    case MainLayout::ComStop:
        return ComStop;
    case MainLayout::ComResume:
        return ComResume;
    case MainLayout::ComExit:
        return ComExit;
    case MainLayout::ComMin:
        return ComMin;
    case MainLayout::ComHelp:
        return ComHelp;
    case MainLayout::List1:
        return List1;
    case MainLayout::WB:
        return WB;
    case MainLayout::List2: // data only, nothing to place
        return nullptr;
    case MainLayout::ComAutoRead:
        return ComAutoRead;
    case MainLayout::ControlCount:
        break;
    }
    return nullptr;
}

void frmMain::applyLayout()
{
    for (int c = 0; c < MainLayout::ControlCount; ++c) {
        const auto control = MainLayout::Control(c);
        if (QWidget *w = widgetFor(control))
            w->setGeometry(Twips::toPixels(m_layout[control]));
    }
}

void frmMain::runOpeningAnimation()
{
    const QSize s = sizeTwips();
    m_layout.startOpening();
    StartupTrace::mark("animation start");
    QElapsedTimer frame;
    while (m_layout.openingFrame(AnimPhase, s.width(), s.height())) {
        StartupTrace::mark("animation frame");
        frame.start();
        // Only the opening controls change: the rest of the window is not drawn again.
        QRegion changed = QRegion(List1->geometry()) + WB->geometry();
        applyLayout();
        changed += QRegion(List1->geometry()) + WB->geometry();
        repaint(changed);
        // The frame wait runs no events of the program: nothing may happen until the
        // window opens. While the welcome page loads, the page engine's own work goes
        // on in what the frame has to spare, so the page loads behind the frames and
        // the frames keep their time; then one sleep to the frame's end.
        while (WB->isLoading() && frame.nsecsElapsed() < FrameNs - EngineMarginNs) {
            PageEngine::runPendingWork(WB->page());
            QThread::usleep(200);
        }
        const qint64 left = FrameNs - frame.nsecsElapsed();
        if (left > 0)
            QThread::usleep(static_cast<unsigned long>(left / 1000));
    }
    applyLayout();
    StartupTrace::mark("animation end");
}

void frmMain::Form_Activate()
{
    DoEvents();
    Forms::unloadBackdrop();
    if (AgentWindow::exists())
        AgentWindow::get()->update();
    if (AnimPhase > 0 || m_inFirstActivation)
        return;
    // Events run above may activate the window again; the first activation runs once.
    m_inFirstActivation = true;
    firstActivation();
    m_inFirstActivation = false;
}

void frmMain::firstActivation()
{
    setEnabled(false);
    List1->show();
    repaint();
    runOpeningAnimation();
    setEnabled(true);

    const QString agentFile = Module1::readLateRecord(ProjectRecord::AgentFile).toText();
    bool agentShown = false;
    if (!agentFile.isEmpty()) {
        QString error;
        agentShown = AgentWindow::get()->LoadAgent(agentFile, &error);
        if (!agentShown) {
            // Drop what a half-read agent file left in the hidden window; the show
            // goes on without its agent.
            AgentWindow::get()->StartNew();
            Prompts::current().message(error, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        }
    }
    // A voice the computer does not have leaves the default one.
    Voice().setVoice(Module1::readLateRecord(ProjectRecord::VoiceNumber).toInt());
    Voice().setSpeed(Module1::readLateRecord(ProjectRecord::SpeechSpeed).toInt());

    const RecordValue music = Module1::readLateRecord(ProjectRecord::Music);
    if (!music.isEmpty()) {
        MP->play(DataFolder::filePath(Module1::DataFolder, music.toText()), 110);
        MP->show();
    }
    if (agentShown)
        adoptAgent();
    StartupTrace::mark("agent shown");
    Module1::closeProjectFile();
    setFocus();
    ComTalke_Click();
    StartupTrace::mark("welcome page spoken");
}

void frmMain::adoptAgent()
{
    FrmAgent *agent = AgentWindow::get();
    agent->adoptInto(this);
    agent->moveTwips(-200, -250);
    agent->raise();
}

void frmMain::List1_Click()
{
    List2.setCurrentRow(List1->currentRow());
    const QString fileName = List2.currentText();
    WB->navigate(
        fileName.isEmpty() ? QString() : DataFolder::filePath(Module1::DataFolder, fileName));
    WaitSeconds(0.5);
    DoEvents();
    if (ComAutoRead->isChecked())
        ComTalke_Click();
}

void frmMain::ComNext_Click()
{
    if (List1->currentRow() < List1->count() - 1)
        List1->setCurrentRow(List1->currentRow() + 1);
}

void frmMain::ComBack_Click()
{
    if (List1->currentRow() > 0)
        List1->setCurrentRow(List1->currentRow() - 1);
}

void frmMain::WB_DownloadBegin()
{
    Voice().reset();
}

void frmMain::ComTalke_Click()
{
    // The page's text as select-all and copy give it; the clipboard is left alone.
    bool ok = true;
    const QString text = WB->plainText(&ok);
    if (!ok)
        tellPageUnreadable();
    Module1::SpeakText(text);
    ComResume->hide();
    ComStop->show();
}

void frmMain::tellPageUnreadable()
{
    // Silence would look as if the agent were broken; without an agent nothing
    // is read anyway.
    if (!AgentWindow::exists() || AgentWindow::get()->isHidden())
        return;
    Prompts::current().message(
        tr("The text of this page could not be obtained, so it is not read aloud."),
        Prompts::Buttons::Ok, Prompts::Icon::Information);
}

void frmMain::ComStop_Click()
{
    Voice().pause();
    ComResume->show();
    ComStop->hide();
}

void frmMain::ComResume_Click()
{
    Voice().resume();
    ComResume->hide();
    ComStop->show();
}

void frmMain::ComMin_Click()
{
    ComStop_Click();
    showMinimized();
}

void frmMain::runClosingAnimation()
{
    m_layout.startClosing(AnimPhase);
    bool pageViewHidden = false;
    while (m_layout.closingFrame(AnimPhase, pageViewHidden)) {
        if (pageViewHidden)
            WB->hide();
        applyLayout();
        WaitSeconds(0.01);
    }
    applyLayout();
}

void frmMain::ComExit_Click()
{
    // Unloading the agent silences it too.
    AgentWindow::unload();
    DoEvents();
    setEnabled(false);
    List1->show();
    repaint();
    runClosingAnimation();
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != BKPicture)
            child->hide();
    }
    WaitSeconds(1.5);
    Module1::EndProgram();
}

void frmMain::ComHelp_Click()
{
    OpenWebPage(VendorSite::helpPage());
}

void frmMain::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmMain::Form_Unload()
{
    Forms::unloadVideo();
}

#include "frmMain.h"

#include "Artwork.h"
#include "ButtonBar.h"
#include "DataFolder.h"
#include "ExportMenu.h"
#include "Forms.h"
#include "KioskShow.h"
#include "Module1.h"
#include "MusicBar.h"
#include "MusicDucking.h"
#include "NarrationFiles.h"
#include "NarrationReading.h"
#include "NarrationTimeline.h"
#include "PageEngine.h"
#include "PageTime.h"
#include "PageView.h"
#include "PageZoom.h"
#include "PictureButton.h"
#include "ProjectReader.h"
#include "Prompts.h"
#include "ReadAlong.h"
#include "ShowLook.h"
#include "SpeechControl.h"
#include "StartupTrace.h"
#include "StretchedImage.h"
#include "TabChain.h"
#include "TextColour.h"
#include "TitleLabel.h"
#include "Twips.h"
#include "VendorSite.h"
#include "WaitSeconds.h"
#include "WebPageOpener.h"

#include "AgentWindow.h"
#include "FrmAgent.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>

#include <array>

namespace {

constexpr qint64 FrameNs = 10'000'000; // the opening animation's frame
// Left free at a frame's end, so a last piece of page engine work ends in time.
constexpr qint64 EngineMarginNs = 3'000'000;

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
    LabelCaptionShadow = new TitleLabel(ShowLook::titleFont(), this);
    LabelCaption = new TitleLabel(ShowLook::titleFont(), this);
    LabelSupervisors = new TitleLabel(ShowLook::secondTitleFont(), this);
    LabelCaptionShadow->setAccessibleName(QStringLiteral("Title shadow"));

    const auto barButton = [this](MainLayout::Control control) {
        const ShowLook::BarButton look = ShowLook::barButton(control);
        return new PictureButton(this, look.glyph, look.toolTip, look.caption);
    };
    ComNext = barButton(MainLayout::ComNext);
    ComBack = barButton(MainLayout::ComBack);
    ComTalke = barButton(MainLayout::ComTalke);
    ComStop = barButton(MainLayout::ComStop);
    ComResume = barButton(MainLayout::ComResume);
    ComExit = barButton(MainLayout::ComExit);
    ComMin = barButton(MainLayout::ComMin);
    ComHelp = barButton(MainLayout::ComHelp);
    ComResume->hide();

    MP = new MusicBar(this);
    MP->setToolTip(QStringLiteral("Music control"));
    MP->setAccessibleName(QStringLiteral("Music control"));

    List1 = new PageList(this);
    List1->setAccessibleName(QStringLiteral("Pages"));
    List1->setFont(ShowLook::pageListFont());
    List1->setFrameShape(QFrame::NoFrame);
    List1->setStyleSheet(ShowLook::pageListStyleSheet());

    WB = new PageView(this);
    WB->setAccessibleName(QStringLiteral("Page"));
    zoom = new PageZoom(WB);

    ComAutoRead = new QCheckBox(QStringLiteral("Auto Read"), this);
    ComAutoRead->setAccessibleName(ComAutoRead->text());
    ComAutoRead->setCursor(Artwork::pointer());
    // Like the picture buttons, the box takes the keyboard from Tab, not from a
    // click: Space stays the presenter's next page after the box was clicked.
    ComAutoRead->setFocusPolicy(Qt::TabFocus);
    // Pause makes room for its words.
    ComAutoRead->setStyleSheet(ShowLook::autoReadStyleSheet());
    ComAutoRead->ensurePolished();
    m_layout.setAutoReadSize(Twips::fromPixels(ComAutoRead->sizeHint()));

    readAlong = new ReadAlong(WB);
    // Its switch is where the reading is: on the page and on the Read button.
    for (QWidget *w : {static_cast<QWidget *>(WB), static_cast<QWidget *>(ComTalke)}) {
        w->addAction(readAlong->toggleAction());
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    exports = new ExportMenu(this, [] { return Module1::ProjectFile; });
    WB->addAction(exports->videoAction());
    exportWebPage = exports->webPageAction();
    WB->addAction(exportWebPage);

    setCursor(Qt::ArrowCursor);
    m_minimumSize = m_layout.minimumSize();
    setMinimumSize(Twips::toPixels(m_minimumSize));

    m_kiosk = new KioskShow([] { return AgentWindow::exists() && Voice().isSpeaking(); }, this);
    m_narration = new NarrationReading(this);
    connect(m_narration, &NarrationReading::ready, this, &frmMain::narrationReady);
    connect(m_narration, &NarrationReading::failed, this, [this] {
        // A narration that cannot be played is read by the agent's own voice.
        if (m_narrationPage != m_pageChange)
            return;
        m_narrationPage = -1;
        Module1::SpeakText(m_narrationText);
        kioskPageRead(m_narrationText);
    });
    connect(m_kiosk, &KioskShow::nextPageDue, this, &frmMain::showNextKioskPage);
    // Keys are seen before the focused control, the page view among them, takes them.
    qApp->installEventFilter(this);

    connect(List1, &QListWidget::currentRowChanged, this, &frmMain::pageRowChanged);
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

QList<QWidget *> frmMain::tabOrder() const
{
    // The list above the bar, the bar from left to right, then the page.
    QList<QWidget *> order {List1, ComTalke, ComAutoRead, ComStop, ComResume, ComBack, ComNext};
    for (QWidget *w : MP->findChildren<QWidget *>()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    }
    order << ComHelp << ComMin << ComExit << WB;
    return order;
}

bool frmMain::focusNextPrevChild(bool next)
{
    // Our own order, not the order of creation: Tab follows the screen.
    return TabChain::moveFocus(tabOrder(), QApplication::focusWidget(), next)
        || QWidget::focusNextPrevChild(next);
}

void frmMain::Form_Load()
{
    List1->hide();
    m_layout[MainLayout::List1].setWidth(0);
    m_layout[MainLayout::WB].setHeight(0);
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
    // Without a window manager nothing holds the window to its minimum size;
    // the bar then runs off the edge rather than piling up.
    const QSize s = sizeTwips().expandedTo(m_minimumSize);
    m_layout.resize(s.width(), s.height());
    LabelCaptionShadow->setText(LabelCaption->text());
    applyLayout();
}

QWidget *frmMain::widgetFor(MainLayout::Control control) const
{
    // In the order of MainLayout's controls; List2 is data only, nothing to place.
    static_assert(MainLayout::ControlCount == 18, "a control without its widget");
    const std::array<QWidget *, MainLayout::ControlCount> widgets {BKPicture, ImageBar,
        LabelCaptionShadow, LabelCaption, LabelSupervisors, MP, ComNext, ComBack, ComTalke, ComStop,
        ComResume, ComExit, ComMin, ComHelp, List1, WB, nullptr, ComAutoRead};
    return control < MainLayout::ControlCount ? widgets[control] : nullptr;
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
    // The voice stands out over the music: the music steps back while it speaks.
    if (agentShown && !music.isEmpty()) {
        auto *ducking = new MusicDucking(
            MP->music(),
            [] { return AgentWindow::exists() && Voice().isSpeaking() && !Voice().isPaused(); },
            this);
        connect(&Voice(), &SpeechControl::heardWordChanged, ducking, &MusicDucking::update);
    }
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

void frmMain::choosePage(int row)
{
    m_choosing = true;
    List1->setCurrentRow(row);
    m_choosing = false;
}

void frmMain::pageRowChanged()
{
    List2.setCurrentRow(List1->currentRow());
    const bool ours = m_choosing;
    m_choosing = false;
    if (ours) {
        List1_Click();
        return;
    }
    // The list's own click or key: shown once the list has finished with it.
    // Inside, the page-change wait would let the list go on afterwards with a
    // press long overtaken, marking a row that is no longer the page.
    if (m_listClickQueued)
        return;
    m_listClickQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_listClickQueued = false;
            List1_Click();
        },
        Qt::QueuedConnection);
}

void frmMain::List1_Click()
{
    List2.setCurrentRow(List1->currentRow());
    ++m_pageChange;
    showUnpaused();
    const QString fileName = List2.currentText();
    WB->navigate(
        fileName.isEmpty() ? QString() : DataFolder::filePath(Module1::DataFolder, fileName));
    // A page chosen during another's wait joins it: the wait starts again for
    // the newer page, and only the page the user stops at is read.
    if (m_pageWaitRunning)
        return;
    m_pageWaitRunning = true;
    for (int seen = -1; seen != m_pageChange;) {
        seen = m_pageChange;
        WaitSeconds(0.5);
        DoEvents();
    }
    m_pageWaitRunning = false;
    if (ComAutoRead->isChecked())
        ComTalke_Click();
}

void frmMain::ComNext_Click()
{
    if (List1->currentRow() < List1->count() - 1)
        choosePage(List1->currentRow() + 1);
}

void frmMain::ComBack_Click()
{
    if (List1->currentRow() > 0)
        choosePage(List1->currentRow() - 1);
}

void frmMain::WB_DownloadBegin()
{
    m_narration->cancel();
    Voice().reset();
    // The reading that was paused is gone: Resume would resume nothing.
    showUnpaused();
}

void frmMain::showUnpaused()
{
    ComResume->hide();
    ComStop->show();
}

void frmMain::ComTalke_Click()
{
    // The page's text as select-all and copy give it; the clipboard is left alone.
    const int page = m_pageChange;
    bool ok = true;
    const QString text = WB->plainText(&ok);
    // Another page was chosen while the text came; its own reading follows.
    if (page != m_pageChange)
        return;
    const int shown = readAlong->page();
    // Nobody watches an unattended show to answer a message: it goes on.
    if (!ok && !m_kiosk->isRunning())
        tellPageUnreadable();
    const QString narration = narrationOfPage();
    if (!narration.isEmpty() && AgentWindow::exists() && !AgentWindow::get()->isHidden()) {
        // The teacher's own voice: silent while its file is read, a moment.
        Voice().reset();
        m_narrationPage = m_pageChange;
        m_narrationText = text;
        m_narration->prepare(
            narration, text, Voice().voice(), Voice().speed(), Voice().sampleRate());
    } else {
        m_narration->cancel();
        Module1::SpeakText(text);
        kioskPageRead(text);
    }
    readAlong->follow(text, shown);
    showUnpaused();
}

QString frmMain::narrationOfPage() const
{
    const QString fileName = List2.currentText();
    return fileName.isEmpty()
        ? QString()
        : NarrationFiles::find(DataFolder::filePath(Module1::DataFolder, fileName));
}

void frmMain::narrationReady(const QByteArray &samples, const NarrationTimeline &timeline)
{
    if (m_narrationPage != m_pageChange)
        return;
    m_narrationPage = -1;
    const bool paused = ComResume->isVisible();
    Module1::SpeakRecording(samples, timeline);
    // Paused while the file was read: it waits at its first sample.
    if (paused)
        Voice().pause();
    kioskPageRead(m_narrationText, samples.size() / 2 * 1000 / qMax(1, Voice().sampleRate()));
}

void frmMain::kioskPageRead(const QString &text, qint64 readingMs)
{
    m_kiosk->pageShown(PageTime::words(text), Voice().speed(),
        AgentWindow::exists() && Voice().isSpeaking(), readingMs);
}

void frmMain::startKiosk()
{
    ComAutoRead->setChecked(true);
    m_kiosk->start();
}

void frmMain::showNextKioskPage()
{
    const int row = KioskShow::nextRow(List1->currentRow(), List1->count());
    // One page, or none beside the welcome page: it is read again.
    if (row < 0 || row == List1->currentRow())
        ComTalke_Click();
    else
        choosePage(row);
}

PresenterKeys::Focus frmMain::focusKind() const
{
    using Focus = PresenterKeys::Focus;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this)
        return Focus::Window;
    if (focus == WB || WB->isAncestorOf(focus)) {
        // The engine enables input methods exactly while one of the page's
        // editable elements has the focus.
        return focus->inputMethodQuery(Qt::ImEnabled).toBool() ? Focus::EditableField
                                                               : Focus::PageView;
    }
    if (qobject_cast<QCheckBox *>(focus))
        return Focus::CheckBox;
    if (qobject_cast<QAbstractButton *>(focus))
        return Focus::Button;
    if (qobject_cast<QAbstractSlider *>(focus))
        return Focus::Slider;
    if (focus == List1)
        return Focus::PageList;
    return Focus::Window;
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool release = type == QEvent::MouseButtonRelease;
    if (!key && !press && !release)
        return QWidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || !isEnabled())
        return false;
    if (release) {
        // Queued, so the control takes its click first. The bar's picture lets
        // its clicks through to the window.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (isOnBar(widget) || (widget == this && ImageBar->geometry().contains(at)))
            QMetaObject::invokeMethod(this, &frmMain::leaveBarByMouse, Qt::QueuedConnection);
        return false;
    }
    if (m_kiosk->isRunning() && type != QEvent::KeyRelease) {
        // The show stays where it is; this key or click only ends the kiosk.
        m_kiosk->stop();
        return true;
    }
    // A key goes to the focused control first, then up to its parents: act once.
    QWidget *focus = QApplication::focusWidget();
    if (!key || watched != (focus ? focus : this))
        return false;
    return presenterKey(static_cast<QKeyEvent *>(event));
}

bool frmMain::isOnBar(const QWidget *widget) const
{
    for (const QWidget *control : std::initializer_list<const QWidget *> {ImageBar, ComTalke,
             ComAutoRead, ComStop, ComResume, ComBack, ComNext, MP, ComHelp, ComMin, ComExit}) {
        if (widget == control || control->isAncestorOf(widget))
            return true;
    }
    return false;
}

void frmMain::leaveBarByMouse()
{
    // A bar control that Tab left with the keyboard would still take Space or
    // Enter after a click elsewhere on the bar, and change a setting by surprise;
    // the window takes the keys, and the presenter keys work.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == this && isOnBar(focus))
        setFocus(Qt::MouseFocusReason);
}

bool frmMain::presenterKey(QKeyEvent *event)
{
    const auto action = PresenterKeys::actionFor(event->key(), event->modifiers(), focusKind());
    if (action == PresenterKeys::Action::None)
        return false;
    // The release of a key acted on, and a held key's repeats, are ours too:
    // one press, one page.
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return true;
    switch (action) {
    case PresenterKeys::Action::NextPage:
        ComNext_Click();
        break;
    case PresenterKeys::Action::PreviousPage:
        ComBack_Click();
        break;
    case PresenterKeys::Action::FirstPage:
        if (List1->count() > 0)
            choosePage(0);
        break;
    case PresenterKeys::Action::LastPage:
        if (List1->count() > 0)
            choosePage(List1->count() - 1);
        break;
    case PresenterKeys::Action::ReadPage:
        ComTalke_Click();
        break;
    case PresenterKeys::Action::PauseOrResume:
        if (ComResume->isVisible())
            ComResume_Click();
        else
            ComStop_Click();
        break;
    case PresenterKeys::Action::ZoomIn:
    case PresenterKeys::Action::ZoomOut:
    case PresenterKeys::Action::ZoomReset:
        zoom->apply(action);
        break;
    case PresenterKeys::Action::None:
        break;
    }
    return true;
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
    showUnpaused();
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
    StartupTrace::mark("exit pressed");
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
    StartupTrace::mark("exit pause over");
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

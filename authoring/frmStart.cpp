/*
 * Shows the opening menu, from which a project is made, edited or run, help is opened, or the
 * program ends. The event filter on the buttons drives a highlight bar whose height on the form
 * also records which button was last marked, so the sound plays on a change and not on every mouse
 * move. Each button's click first runs the short slide in ComFlay and then its action. Edit and
 * Run share chooseProject, which gives a path or nothing; Edit loads it into the wizard steps,
 * while Run hands it to the player.
 */
#include "frmStart.h"

#include "DataFolder.h"
#include "FocusRing.h"
#include "Forms.h"
#include "Module1.h"
#include "PictureButton.h"
#include "ProjectBuild.h"
#include "ProjectDocument.h"
#include "ProjectStep.h"
#include "Prompts.h"
#include "RecentProjects.h"
#include "Twips.h"
#include "VendorSite.h"
#include "WaitSeconds.h"
#include "WebPageOpener.h"
#include "frm4.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

// The highlight bar that runs behind the button under the mouse.
class HighlightBar : public QWidget
{
public:
    explicit HighlightBar(QWidget *parent)
        : QWidget(parent)
    {
        // The bar would otherwise take the mouse from what lies under it, and the form would miss
        // the moves that hide the bar.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Both ends are fully transparent, so the bar fades in and out: at 400 pixels wide, over
        // the first and last 60.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0.0, QColor(255, 196, 64, 0));
        g.setColorAt(0.15, QColor(255, 196, 64, 230));
        g.setColorAt(0.85, QColor(255, 214, 102, 230));
        g.setColorAt(1.0, QColor(255, 214, 102, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

// The About text: a label that acts as a link, for the mouse and the keyboard.
class AboutLabel : public QLabel
{
public:
    AboutLabel(QWidget *parent, std::function<void()> clicked)
        : QLabel(parent)
        , m_clicked(std::move(clicked))
    {
        // QLabel takes no focus by default. With TabFocus the keyboard reaches it, while a mouse
        // click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release comes here even when the mouse has left the label, so dragging away before
        // letting go cancels the click.
        if (rect().contains(event->position().toPoint()))
            m_clicked();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Key_Return is the main key and Key_Enter the one on the keypad; both have to be named.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)
            m_clicked();
        else
            QLabel::keyPressEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

frmStart::frmStart(QWidget *parent)
    : DesignedForm(QStringLiteral("frmStart"), QStringLiteral("Orvanta"), 11235, 6630, parent)
{
    setBackgroundPicture(Artwork::backdrop(size()));
    // Without tracking, moves arrive only while a mouse button is held, and the bar would stay lit
    // after the mouse left a button.
    setMouseTracking(true);

    // Made before the buttons, because later siblings are stacked above earlier ones: the bar runs
    // behind them.
    Shape1 = new HighlightBar(this);
    place(Shape1, 60, 2520, 6255, 165);
    Shape1->hide();

    using G = Artwork::Glyph;
    ComCrate = makeButton(G::NewProject, QStringLiteral("Four Steps to create new Project"),
        tr("New Project"), 300, 555, 3000, 555);
    ComEdit = makeButton(G::EditProject, QStringLiteral("Open and Edit Project file"),
        tr("Edit Project"), 300, 1901, 3000, 555);
    ComRun = makeButton(G::RunProject, QStringLiteral("Run Saved Project"), tr("Run Project"), 300,
        3247, 3000, 555);
    ComHelp = makeButton(
        G::Help, QStringLiteral("Run the HELP Project"), tr("Help"), 300, 4593, 3000, 555);
    ComExit = makeButton(G::Exit, QStringLiteral("Exit Orvanta"), tr("Exit"), 300, 5940, 3000, 555);
    for (PictureButton *button : {ComCrate, ComEdit, ComRun, ComHelp, ComExit}) {
        button->setPlate(true);
        // eventFilter casts what it watches to PictureButton, apart from LAbout. Another kind of
        // watched widget needs its own branch there.
        button->installEventFilter(this);
    }

    LAbout = new AboutLabel(this, [this] { LAbout_Click(); });
    LAbout->setCursor(Artwork::pointer());
    LAbout->setAccessibleName(tr("About Orvanta"));
    LAbout->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    LAbout->installEventFilter(this);
    FocusRing::around(LAbout);

    connect(ComCrate, &QAbstractButton::clicked, this, &frmStart::ComCrate_Click);
    connect(ComEdit, &QAbstractButton::clicked, this, &frmStart::ComEdit_Click);
    connect(ComRun, &QAbstractButton::clicked, this, &frmStart::ComRun_Click);
    connect(ComHelp, &QAbstractButton::clicked, this, &frmStart::ComHelp_Click);
    connect(ComExit, &QAbstractButton::clicked, this, &frmStart::ComExit_Click);

    // Comes last, since it measures and places controls made above.
    Form_Load();
}

QString frmStart::aboutText()
{
    const QString site = VendorSite::address();
    // The empty strings become blank lines when joined. An address that does not start with http
    // is replaced by a plain invitation to click.
    return QStringList {QStringLiteral("Orvanta V 1.2"),
        QStringLiteral("Make your Presentations, Data Shows and Science Projects"), QString(),
        tr("The Orvanta team"), QString(),
        site.startsWith(QStringLiteral("http")) ? site : tr("Our home page: click here"), QString(),
        tr("Written and drawn by the Orvanta developers"), QString()}
        .join(QStringLiteral("\r\n"));
}

void frmStart::Form_Load()
{
    move(Twips::toPixels(120), Twips::toPixels(120));
    QString shown = aboutText();
    // replace() changes shown itself, so the split below can rely on single line feeds.
    LAbout->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Its name says what it is; a screen reader reads the text itself from here.
    QStringList lines = shown.split(u'\n');
    // Blank lines are spacing for the eye and are left out of the spoken text.
    lines.removeAll(QString());
    LAbout->setAccessibleDescription(lines.join(u'\n'));
    // The order matters: the label takes its size from the text, and its place in the bottom right
    // corner and the bar's width are then worked out from that size.
    LAbout->adjustSize();
    LAbout->move(width() - LAbout->width() - Twips::toPixels(300),
        height() - LAbout->height() - Twips::toPixels(300));
    Shape1->resize(LAbout->width() - Twips::toPixels(120), Shape1->height());
}

// The events are watched, not consumed: both paths pass them on to DesignedForm, whose answer is
// returned.
bool frmStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LAbout) {
        // The bar marks what Enter presses; the About text has its own ring.
        if (event->type() == QEvent::FocusIn)
            Form_MouseMove();
        return DesignedForm::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::HoverEnter:
        // Entering a button is heard even when the keyboard put the bar there
        // while the mouse rested beside it.
        Shape1->move(Shape1->x(), 0);
        ComsMouseMove(static_cast<PictureButton *>(watched));
        break;
    case QEvent::HoverMove:
    case QEvent::FocusIn:
        ComsMouseMove(static_cast<PictureButton *>(watched));
        break;
    default:
        break;
    }
    return DesignedForm::eventFilter(watched, event);
}

void frmStart::ComsMouseMove(PictureButton *button)
{
    Shape1->show();
    // The bar is 165 twips high and a button 555, so an offset of 180 puts it near the button's
    // middle.
    const int top = button->y() + Twips::toPixels(180);
    // HoverMove repeats while the mouse crosses one button; the sound plays once, when the bar
    // changes rows.
    if (Shape1->y() != top) {
        Shape1->move(Shape1->x(), top);
        Module1::PlayWave(QStringLiteral("Mmove.wav"), 1);
    }
}

void frmStart::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove();
    DesignedForm::mouseMoveEvent(event);
}

// Putting the bar back to 0 as well as hiding it lets the same button sound again when it is next
// entered.
void frmStart::Form_MouseMove()
{
    Shape1->hide();
    Shape1->move(Shape1->x(), 0);
}

// Slides the button right with growing steps, then puts it back. From 300 the steps 2, 4, 6 and so
// on give 302, 306, 312, up to 390 and 410, where the loop ends: ten moves of 0.02 seconds, about
// a fifth of a second. The caller's action waits for it.
void frmStart::ComFlay(PictureButton *button)
{
    Module1::PlayWave(QStringLiteral("Mclick.wav"), 1);
    const int home = Twips::fromPixels(button->x());
    int left = home;
    int step = 0;
    while (left < 400) {
        step += 2;
        left += step;
        button->move(Twips::toPixels(left), button->y());
        WaitSeconds(0.02);
    }
    button->move(Twips::toPixels(home), button->y());
}

void frmStart::ComCrate_Click()
{
    ComFlay(ComCrate);
    // Made in step order, hidden; a step that exists keeps what it holds.
    Forms::projectSteps();
    Forms::step4();
    Forms::step(1)->show();
    hide();
}

// Gives no value when the user cancels or the picked project is gone. With no recent and no
// dropped projects the menu is skipped and the file dialog opens at once.
std::optional<QString> frmStart::chooseProject(PictureButton *button)
{
    QStringList dropped;
    const QStringList recent = RecentProjects::existing(&dropped);
    if (!recent.isEmpty() || !dropped.isEmpty()) {
        // Numbered, so 1 to 5 take a project from the keyboard at once.
        QList<Prompts::Choice> choices {
            {tr("&Open a Project File…"), tr("Choose a project file (.Ovd) in a dialog")}, {}};
        for (int i = 0; i < recent.size(); ++i) {
            const QFileInfo project(recent.at(i));
            // The number is filled in first, then name and path in a single call, so a name that
            // itself contains "%3" is not replaced by the path.
            choices.append({QStringLiteral("&%1  %2 — %3")
                                .arg(i + 1)
                                .arg(project.fileName(), QDir::toNativeSeparators(project.path())),
                recent.at(i)});
        }
        // Said once, where the user looks for them, then gone from the list.
        for (const QString &gone : dropped)
            choices.append({tr("Not found, taken off the list: %1").arg(QFileInfo(gone).fileName()),
                gone, false});
        const auto picked = Prompts::current().choose(
            tr("Recent projects"), choices, button->mapToGlobal(QPoint(0, button->height())));
        if (!picked)
            return std::nullopt;
        // Entry 0 opens the dialog and entry 1 is the empty one, so recent projects start at 2:
        // picking entry 4 gives row 2, the third project.
        const int row = *picked - 2;
        if (row >= 0 && row < recent.size()) {
            if (QFileInfo(recent.at(row)).isFile())
                return recent.at(row);
            // Gone while the list was open.
            RecentProjects::remove(recent.at(row));
            Prompts::current().message(
                tr("The project %1 was not found. It is taken off the list of recent projects.")
                    .arg(recent.at(row)),
                Prompts::Buttons::Ok, Prompts::Icon::Warning);
            return std::nullopt;
        }
        // What is left beyond the recent rows leads nowhere; only entry 0 goes on to the dialog.
        if (*picked != 0)
            return std::nullopt;
    }
    // Dialog outlives this call, so a name from an earlier use is cleared.
    Dialog.FileName.clear();
    Dialog.Folder = RecentProjects::lastFolder();
    Dialog.Filter = QStringLiteral("Orvanta File (*.Ovd)|*.Ovd");
    if (!Dialog.ShowOpen() || Dialog.FileName.isEmpty())
        return std::nullopt;
    return Dialog.FileName;
}

void frmStart::ComEdit_Click()
{
    ComFlay(ComEdit);
    const std::optional<QString> chosen = chooseProject(ComEdit);
    if (!chosen)
        return;
    const QString path = *chosen;
    const std::array<ProjectStep *, 3> steps = Forms::projectSteps();
    frm4 *step4 = Forms::step4();

    // A build killed while it replaced this project is finished or undone first.
    const ProjectBuild::Place place = ProjectBuild::placeOf(path);
    QString ignored;
    // Must come before read(), which would otherwise see the project half replaced. The error text
    // is not used: whether the project can be opened is decided by read().
    ProjectBuild().recover(path, place.targetFolder, place.dataFolderName, &ignored);

    // A project that cannot be read ends the action silently; nothing of it is placed.
    ProjectDocument project;
    if (!project.read(path))
        return;
    const QString data = DataFolder::forProject(path);
    // The steps load from one parsed document and one data folder, so they agree on the project.
    for (ProjectStep *step : steps)
        step->load(project, data);
    step4->load(path);
    // Reached only after a successful read, so an unreadable file is not added to the list.
    RecentProjects::add(path);
    steps.front()->show();
    hide();
}

void frmStart::ComRun_Click()
{
    ComFlay(ComRun);
    const std::optional<QString> chosen = chooseProject(ComRun);
    if (!chosen)
        return;
    RecentProjects::add(*chosen);
    // This window is not hidden here, unlike when the wizard opens.
    Module1::RunPlayer(*chosen);
}

void frmStart::ComHelp_Click()
{
    ComFlay(ComHelp);
    OpenWebPage(VendorSite::helpPage());
}

void frmStart::ComExit_Click()
{
    ComFlay(ComExit);
    Module1::EndProgram();
}

void frmStart::LAbout_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"), 0);
    Module1::PlayWave(QStringLiteral("Mmove.wav"), 0);
    OpenWebPage(VendorSite::homePage());
    DoEvents();
    Module1::PlayWave(QStringLiteral("Mmove.wav"), 0);
}

// hide() does not send a close event, so going on to the wizard keeps the program running, while
// closing this window ends it as the Exit button does.
void frmStart::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmStart::Form_Unload()
{
    Module1::EndProgram();
}

void frmStart::paintEvent(QPaintEvent *event)
{
    DesignedForm::paintEvent(event);
    // The program's name over the backdrop, right of where the highlight bar runs.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Taken from the bar's place and width, so the title moves with the size Form_Load gives the
    // bar.
    const int left = Shape1->x() + Shape1->width() + 24;
    const QRect area(left, Twips::toPixels(700), width() - left - 16, Twips::toPixels(1200));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 110));
    // A half-transparent black copy, 2 pixels right and 3 down, is drawn first as a shadow; the
    // gold text must follow to lie on top.
    p.drawText(area.translated(2, 3), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvanta"));
    p.setPen(QColor(255, 214, 102));
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvanta"));
    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(15);
    p.setFont(tagline);
    p.setPen(QColor(235, 240, 250));
    // Starts 4 pixels right of the title at the same width, so it wraps 12 pixels short of the
    // window's edge instead of 16.
    p.drawText(QRect(left + 4, area.bottom() + 4, area.width(), Twips::toPixels(1200)),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        tr("Presentations, data shows and science projects, read aloud by a talking agent."));
}

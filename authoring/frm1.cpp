/*
 * Runs the wizard's first step, where the user sets the titles, welcome page, agent, voice and
 * speed, and hears the agent speak. The constructor builds and connects the controls, then
 * Form_Load() fills them from the speech engine and the agent files. load() and fill() carry the
 * values from and to a project, and Next lets the user go on only when the needed ones are set and
 * can be stored. The speed lives in both a bar and a text box, which follow each other, and the
 * voice and speed also go to the one engine behind Voice().
 */
#include "frm1.h"

#include "AgentWindow.h"
#include "BarValueValidator.h"
#include "ButtonBar.h"
#include "CommonDialog.h"
#include "FileSystem.h"
#include "FocusRing.h"
#include "Forms.h"
#include "FrmAgent.h"
#include "Module1.h"
#include "PictureButton.h"
#include "ProjectDocument.h"
#include "ProjectPage.h"
#include "Prompts.h"
#include "SpeechControl.h"
#include "StoredText.h"
#include "StoredTextCheck.h"
#include "TextMark.h"
#include "TextRules.h"
#include "VendorSite.h"
#include "VoiceList.h"
#include "WaitSeconds.h"
#include "WebPageOpener.h"
#include "frmStart.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace {

// get() is called only once exists() is true. File1_Click() uses get() without a check straight
// after unloading the window, so a bare get() here could bring up an agent just by asking.
bool agentOnScreen()
{
    return AgentWindow::exists() && AgentWindow::get()->isVisible();
}

void styleList(QListWidget *list)
{
    list->setStyleSheet(QStringLiteral(
        "QListWidget { background: rgba(255, 255, 255, 235); color: rgb(20, 30, 50); }"
        "QListWidget::item { padding: 1px 4px; }"
        "QListWidget::item:selected { background: rgb(255, 196, 64); color: rgb(32, 32, 32); }"
        "QListWidget::item:focus { border: 1px dotted rgb(38, 56, 94); }"));
}

} // namespace

// The first texts and ranges are set before the signals are connected, so they reach no handler.
// Form_Load() runs last, with the handlers live, because it relies on them and on every control
// being there.
frm1::frm1(QWidget *parent)
    : ProjectStep(QStringLiteral("frm1"),
        QStringLiteral("Step 1: Project title and Agent Information"), 11235, 6630, parent)
{
    CaptionText[0] = makeCaption(QStringLiteral("Project title"), 120, 180, 1875, 315);
    Text1 = makeTextBox(QStringLiteral("Project title"), 120, 2040, 180, 9075, 315);
    CaptionText[1] = makeCaption(QStringLiteral("Second title"), 120, 600, 1875, 315);
    Text2 = makeTextBox(QStringLiteral("Second title"), 120, 2040, 600, 9075, 315);
    CaptionText[2] = makeCaption(QStringLiteral("Welcome page"), 120, 1020, 1875, 315);
    Text3 = makeTextBox(QStringLiteral("Welcome page"), 120, 2040, 1020, 7635, 315);
    ComBrowse = makeButton(
        Artwork::Glyph::Browse, QStringLiteral("Browse"), tr("Browse"), 9780, 1020, 1305, 330);
    ComBrowse->setPlate(true);

    Shape2 = new QFrame(this);
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid rgba(220, 228, 240, 200); border-radius: 4px;"
                       " background: rgba(255, 255, 255, 28); }"));
    // The top, 1680, is also the height File1_Click() moves the agent window to; change both
    // together.
    place(Shape2, 120, 1680, 3195, 3375);
    Shape2->lower();

    CaptionText[3] = makeCaption(QStringLiteral("Agent Name"), 3540, 1680, 2715, 315);
    File1 = new QListWidget(this);
    File1->setAccessibleName(QStringLiteral("Agent Name"));
    styleList(File1);
    place(File1, 3540, 2100, 2715, 2370);

    CaptionText[4] = makeCaption(QStringLiteral("Agent Voice"), 6420, 1680, 1155, 315);
    List1 = new VoiceList(this);
    List1->setAccessibleName(QStringLiteral("Agent Voice"));
    styleList(List1);
    // Wide enough for each voice's name, above the speed.
    place(List1, 6420, 2100, 4695, 2100);

    ComDownload = new QPushButton(QStringLiteral("Download Agents"), this);
    place(ComDownload, 3540, 4680, 1755, 375);
    ComRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    place(ComRefresh, 5340, 4680, 915, 375);

    CaptionText[5] = makeCaption(QStringLiteral("Speech Speed"), 8160, 4320, 2955, 315);
    HSpeed = new QScrollBar(Qt::Horizontal, this);
    HSpeed->setAccessibleName(QStringLiteral("Speech Speed"));
    HSpeed->setRange(0, 200);
    HSpeed->setSingleStep(10);
    HSpeed->setPageStep(100);
    HSpeed->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys run backwards by default: Left would raise the speed.
    HSpeed->setInvertedControls(false);
    place(HSpeed, 8160, 4740, 2175, 315);
    FocusRing::around(HSpeed);
    Text4 = makeTextBox(
        QStringLiteral("Speech Speed value"), 120, 10440, 4740, 675, 315, Focus::Plain);
    // hasAcceptableInput() in Text4_Change() and ComNext_Click() rests on this validator. Without
    // it any text, even an empty one, would count as acceptable.
    Text4->setValidator(new BarValueValidator(HSpeed, Text4));

    Text5 = makeTextBox(QStringLiteral("Test sentence"), 120, 120, 5460, 6615, 315, Focus::Plain);
    Text5->setText(QStringLiteral("Welcome, this is the agent voice test"));
    Command2 = new QPushButton(QStringLiteral("Test"), this);
    place(Command2, 6780, 5460, 795, 315);

    Shape1 = makeBar(120, 6120, 10995, 460);
    ComExit = makeStepButton(StepButton::Exit);
    ComNext = makeStepButton(StepButton::Next);
    Shape2->lower();

    for (QPushButton *b : {ComDownload, ComRefresh, Command2}) {
        b->setCursor(Artwork::pointer());
        b->setAutoDefault(true); // Enter presses the focused button
    }

    // Slots run in the order they were connected, so the title goes through TrimSpaces() before
    // markTexts() judges it.
    connect(Text1, &QLineEdit::textChanged, this, &frm1::Text1_Change);
    for (QLineEdit *box : {Text1, Text2, Text3})
        connect(box, &QLineEdit::textChanged, this, &frm1::markTexts);
    // textEdited comes only from the user's typing, not from setText(), so HSpeed_Change() can
    // write to the box without being called back.
    connect(Text4, &QLineEdit::textEdited, this, &frm1::Text4_Change);
    connect(ComBrowse, &QAbstractButton::clicked, this, &frm1::ComBrowse_Click);
    connect(File1, &QListWidget::itemSelectionChanged, this, &frm1::File1_Click);
    connect(List1, &QListWidget::itemSelectionChanged, this, &frm1::List1_Click);
    connect(ComDownload, &QAbstractButton::clicked, this, &frm1::ComDownload_Click);
    connect(ComRefresh, &QAbstractButton::clicked, this, &frm1::ComRefresh_Click);
    connect(HSpeed, &QScrollBar::valueChanged, this, &frm1::HSpeed_Change);
    connect(Command2, &QAbstractButton::clicked, this, &frm1::Command2_Click);
    connect(ComExit, &QAbstractButton::clicked, this, &frm1::ComExit_Click);
    connect(ComNext, &QAbstractButton::clicked, this, &frm1::ComNext_Click);

    centreOnScreen();
    Form_Load();
}

void frm1::Form_Load()
{
    List1->clear();
    // Every step shows the start window's picture; this creates steps 2 to 4, hidden.
    const QImage picture = Forms::start()->backgroundPicture();
    setBackgroundPicture(picture);
    for (int n = 2; n <= 4; ++n)
        Forms::step(n)->setBackgroundPicture(picture);

    SpeechControl &voice = Voice();
    // Voices count from 1 and rows from 0, so voice 3 stands in row 2; hence the - 1 when the
    // engine's present voice is selected below.
    for (int n = 1; n <= voice.voiceCount(); ++n)
        List1->addVoice(n, voice.voiceName(n), voice.voiceLanguage(n));
    DoEvents();
    if (Voice().voice() > 0)
        selectVoice(Voice().voice() - 1);
    HSpeed->setValue(Voice().speed());
    // setValue() signals only a change. If the engine's speed is what the bar already shows, such
    // as 0 at the start, the box would stay empty without this call.
    HSpeed_Change();
    ComRefresh_Click();
}

QString frm1::selectedAgent() const
{
    // The selection decides, not the current row: clearSelection() leaves a current row behind,
    // which would pass for a choice the user never made.
    const QList<QListWidgetItem *> selected = File1->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

int frm1::selectedVoice() const
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.constFirst());
}

void frm1::selectVoice(int index)
{
    // item() gives null for an index outside the list, and the selection then stays as it is.
    if (QListWidgetItem *item = List1->item(index))
        List1->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void frm1::selectAgent(int index)
{
    if (QListWidgetItem *item = File1->item(index))
        File1->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

// The same text serves fill(), which stores it, and rowOfNumber(), which finds the row again in
// load(). No selection gives an empty text.
QString frm1::voiceText() const
{
    const int voice = selectedVoice();
    return voice < 0 ? QString() : QString::number(List1->voiceNumber(voice));
}

void frm1::load(const ProjectDocument &project, const QString &dataFolder)
{
    // Step 1 is hidden meanwhile, so choosing the voice and the agent speaks nothing.
    Text1->setText(project.title);
    Text2->setText(project.secondTitle);
    placeFile(Text3, dataFolder, project.welcomePage);

    const int voice = List1->rowOfNumber(project.voice);
    // A voice this list lacks leaves none selected, so Next asks for one instead of keeping the
    // voice chosen before.
    if (voice < 0)
        List1->clearSelection();
    else
        selectVoice(voice);
    // A speed of 87.6 becomes 88, and the bar holds it to 0 to 200. The change reaches the box and
    // the engine through HSpeed_Change().
    HSpeed->setValue(qRound(project.speed));

    // Refreshed first so that agent files added since are found. The refresh selects the earlier
    // agent again, so the selection is cleared after it, not before.
    ComRefresh_Click();
    File1->clearSelection();
    for (int row = 0; row < File1->count(); ++row) {
        // The case of the name may differ; fill() then writes the spelling of the file in the
        // list.
        if (File1->item(row)->text().compare(project.agentFile, Qt::CaseInsensitive) == 0) {
            selectAgent(row);
            break;
        }
    }
}

void frm1::fill(ProjectDocument &project) const
{
    project.title = Text1->text();
    project.secondTitle = Text2->text();
    // Only the bare name is stored; load() turns it back into a path in the data folder through
    // placeFile().
    project.welcomePage = FileSystem::GetFileName(Text3->text());
    project.agentFile = selectedAgent();
    project.voice = voiceText();
    // Read from the box, not the bar. ComNext_Click() has by then replaced an unacceptable entry
    // with the bar's value.
    project.speed = TextRules::numericValue(Text4->text());
}

// Gives the full path, where fill() gives the name alone. The agent file, which is picked from
// AppFolder(), is not among them.
QList<ProjectStep::NamedFile> frm1::namedFiles() const
{
    if (Text3->text().isEmpty())
        return {};
    return {{ProjectRecord::WelcomePage, Text3->text()}};
}

// Each record that fill() writes has its case here; a new one needs both.
bool frm1::showRecord(int record)
{
    switch (record) {
    case ProjectRecord::Title:
        return showWith(Text1);
    case ProjectRecord::SecondTitle:
        return showWith(Text2);
    case ProjectRecord::WelcomePage:
        return showWith(Text3);
    case ProjectRecord::AgentFile:
        return showWith(File1);
    case ProjectRecord::VoiceNumber:
        return showWith(List1);
    case ProjectRecord::SpeechSpeed:
        return showWith(Text4);
    default:
        return false;
    }
}

void frm1::ComRefresh_Click()
{
    // Read before clear(), which takes the selection away.
    const QString chosen = selectedAgent();
    // Emptying and refilling the list would otherwise run File1_Click() and load the agent and
    // speak again at each refresh. It also means that nothing is signalled when the chosen file is
    // gone and the selection ends up empty.
    const QSignalBlocker quiet(File1);
    File1->clear();
    QDir folder(Module1::AppFolder());
    // QDir matches name filters without regard to case unless told otherwise, so "x.agent" is
    // listed too.
    const QStringList agents = folder.entryList({QStringLiteral("*.Agent")},
        QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : agents) {
        auto *item = new QListWidgetItem(name, File1);
        // A name that cannot be stored is still listed and can be chosen; it carries a mark here,
        // and the check in ComNext_Click() covers it.
        TextMark::show(item, StoredText::problem(ProjectRecord::AgentFile, name));
        if (name == chosen)
            File1->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    }
}

// Replaces the agent on screen with the chosen one, gives the engine the step's voice and speed,
// and has it speak the test sentence. While the step is hidden, as during load(), nothing happens.
void frm1::File1_Click()
{
    if (!isVisible())
        return;
    const QString agent = selectedAgent();
    if (agent.isEmpty())
        return;
    if (agentOnScreen())
        AgentWindow::unload();
    QString error;
    FrmAgent *window = AgentWindow::get();
    if (!window->LoadAgent(agent, &error)) {
        window->StartNew();
        Prompts::current().message(error, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    window->moveTwips(-80, 1680);
    window->adoptInto(this);
    window->raise();
    if (selectedVoice() >= 0)
        Voice().setVoice(List1->voiceNumber(selectedVoice()));
    Voice().setSpeed(int(TextRules::numericValue(Text4->text())));
    DoEvents();
    // Called directly because the voice selection has not changed, so no signal would come.
    List1_Click();
}

// With no agent on screen a newly picked voice is not passed to the engine yet; File1_Click() does
// that once an agent is shown. With no voice selected the sentence is still spoken, in the voice
// the engine has.
void frm1::List1_Click()
{
    if (!agentOnScreen())
        return;
    if (selectedVoice() >= 0)
        Voice().setVoice(List1->voiceNumber(selectedVoice()));
    Module1::SpeakText(Text5->text());
}

// Typing 150 runs Text4_Change(), which moves the bar, which comes here to write 150 back and set
// the engine's speed. It ends there, as setText() emits no textEdited.
void frm1::HSpeed_Change()
{
    Text4->setText(QString::number(HSpeed->value()));
    Voice().setSpeed(HSpeed->value());
}

void frm1::Text4_Change()
{
    // The box takes only numbers the bar can take; the bar follows it.
    if (Text4->hasAcceptableInput())
        HSpeed->setValue(Text4->text().toInt());
}

// Unlike List1_Click(), this does not ask whether an agent is on screen.
void frm1::Command2_Click()
{
    Module1::SpeakText(Text5->text());
}

void frm1::ComDownload_Click()
{
    OpenWebPage(VendorSite::agentsPage());
}

void frm1::ComBrowse_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    // The agent stays in its frame: choosing a page changes nothing about it.
    CommonDialog &dialog = Module1::SharedDialog();
    // The dialog is shared, so a name left from an earlier use is cleared before it is shown.
    dialog.FileName.clear();
    dialog.Filter
        = QStringLiteral("(*.HTML;*.HTM;*.TXT;*.GIF;*.JPG)|*.HTML;*.HTM;*.TXT;*.GIF;*.JPG");
    if (!dialog.ShowOpen())
        return;
    if (!dialog.FileName.isEmpty())
        Text3->setText(dialog.FileName);
}

// The checks run in turn: title, voice, agent, then whether the texts can be stored. The first to
// fail keeps the step open and leads the user to the control to mend.
void frm1::ComNext_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    // A speed box left empty shows the bar's speed again, which the project keeps.
    if (!Text4->hasAcceptableInput())
        HSpeed_Change();
    const auto missing = [](const QString &text) {
        Prompts::current().message(
            text, Prompts::Buttons::Ok, Prompts::Icon::None, QStringLiteral("Missing Information"));
    };
    if (Text1->text().isEmpty()) {
        missing(QStringLiteral("Please set the project title"));
        Text1->setFocus();
        return;
    }
    if (selectedVoice() < 0) {
        missing(QStringLiteral("Please set the Agent Voice"));
        List1->setFocus();
        return;
    }
    if (selectedAgent().isEmpty()) {
        missing(QStringLiteral("Please set the Agent Name"));
        File1->setFocus();
        return;
    }
    if (!storedTexts().passes())
        return;
    // The agent was adopted into this window by File1_Click(), so it is unloaded before the step
    // is hidden.
    if (agentOnScreen())
        AgentWindow::unload();
    // Shown before this step hides, so the tool is at no moment without a window.
    Forms::step(2)->show();
    hide();
}

void frm1::ComExit_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    Module1::CloseWizard(0);
}

void frm1::Text1_Change()
{
    Module1::TrimSpaces(Text1);
}

// Collects the texts in the form fill() stores them, so the welcome page counts by its file name,
// not its path. The order matters: passes() takes the user to the first that does not fit. The
// speed is a number and is not checked here.
StoredTextCheck frm1::storedTexts()
{
    const auto focus = [](QWidget *control) { return [control] { control->setFocus(); }; };
    StoredTextCheck check;
    check.add(ProjectRecord::Title, Text1->text(), focus(Text1));
    check.add(ProjectRecord::SecondTitle, Text2->text(), focus(Text2));
    check.add(ProjectRecord::WelcomePage, FileSystem::GetFileName(Text3->text()), focus(Text3));
    check.add(ProjectRecord::AgentFile, selectedAgent(), focus(File1));
    check.add(ProjectRecord::VoiceNumber, voiceText(), focus(List1));
    return check;
}

// Runs when any of the three boxes changes and judges them all again; an empty problem clears an
// earlier mark. The texts must take the same form as in storedTexts(), or a box could look fine
// and still be stopped at Next.
void frm1::markTexts()
{
    TextMark::show(Text1, StoredText::problem(ProjectRecord::Title, Text1->text()));
    TextMark::show(Text2, StoredText::problem(ProjectRecord::SecondTitle, Text2->text()));
    TextMark::show(Text3,
        StoredText::problem(ProjectRecord::WelcomePage, FileSystem::GetFileName(Text3->text())));
}

/*
 * Collects a project's start video, music, background picture and four colours, and shows the
 * choices in a media pane and a small mock-up of the title. The text boxes and colour labels are
 * the only store: load writes a ProjectDocument into them and fill reads them back. One index runs
 * through each group, so file row i is record StartVideo + i and colour i is record TitleColour +
 * i. An edit of a box comes back through its change slot, which tidies the path and updates or
 * unloads the preview. Next moves on only after the names and then the files have passed their
 * checks.
 */
#include "frm2.h"

#include "BrowseFilters.h"
#include "ButtonBar.h"
#include "ColourLabel.h"
#include "ColourNumber.h"
#include "CommonDialog.h"
#include "FileKind.h"
#include "FileSystem.h"
#include "MediaPane.h"
#include "Module1.h"
#include "PictureButton.h"
#include "PictureFile.h"
#include "ProjectDefaults.h"
#include "ProjectDocument.h"
#include "ProjectPage.h"
#include "Prompts.h"
#include "StoredText.h"
#include "StoredTextCheck.h"
#include "StretchedImage.h"
#include "TextColour.h"
#include "TextMark.h"
#include "TitlePreview.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Indexed like LColor and the colour records, so a new order here would put a caption beside the
// wrong colour.
const QString colourCaptions[4] = {
    QStringLiteral("Project title"),
    QStringLiteral("Project title shadow"),
    QStringLiteral("Second title"),
    QStringLiteral("Background"),
};

} // namespace

// Builds the controls, then sets the default colours, then connects the signals. The colour loop
// repaints the mock-up through setColour, so the labels and the mock-up must exist before it runs.
frm2::frm2(QWidget *parent)
    : ProjectStep(QStringLiteral("frm2"), QStringLiteral("Step 2: Video, Music and Colors"), 11235,
        6630, parent)
{
    // Created in reading order, which is also the order Tab moves in.
    CaptionText[0] = makeCaption(QStringLiteral("Start Video"), 120, 180, 2235, 315);
    Text1 = makeTextBox(QStringLiteral("Start Video"), 500, 2400, 180, 5865, 315);
    ComPreview[0] = makeButton(
        Artwork::Glyph::Preview, QStringLiteral("Preview"), tr("Preview"), 8370, 180, 1305, 330);
    ComBrowse[0] = makeButton(
        Artwork::Glyph::Browse, QStringLiteral("Browse"), tr("Browse"), 9780, 180, 1305, 330);

    CaptionText[1] = makeCaption(QStringLiteral("Background music"), 120, 600, 2235, 315);
    Text2 = makeTextBox(QStringLiteral("Background music"), 500, 2400, 600, 5865, 315);
    ComPreview[1] = makeButton(
        Artwork::Glyph::Preview, QStringLiteral("Preview"), tr("Preview"), 8370, 600, 1305, 330);
    ComBrowse[1] = makeButton(
        Artwork::Glyph::Browse, QStringLiteral("Browse"), tr("Browse"), 9780, 600, 1305, 330);

    CaptionText[2] = makeCaption(QStringLiteral("Background picture"), 120, 1020, 2235, 315);
    Text3 = makeTextBox(QStringLiteral("Background picture"), 500, 2400, 1020, 7275, 315);
    ComBrowse[2] = makeButton(
        Artwork::Glyph::Browse, QStringLiteral("Browse"), tr("Browse"), 9780, 1020, 1305, 330);
    // Named "Browse" and "Preview" like every such button; the row they act on is their
    // description.
    for (int i = 0; i < 3; ++i) {
        ComBrowse[i]->setPlate(true);
        ComBrowse[i]->setAccessibleDescription(CaptionText[i]->text());
        if (i < 2) {
            ComPreview[i]->setPlate(true);
            ComPreview[i]->setAccessibleDescription(CaptionText[i]->text());
        }
    }

    Shape2 = new QFrame(this);
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid rgba(220, 228, 240, 200); border-radius: 4px;"
                       " background: rgba(255, 255, 255, 28); }"));
    place(Shape2, 120, 1500, 3555, 2235);
    CaptionText[3] = makeCaption(QStringLiteral("Colors"), 240, 1620, 3315, 315);
    for (int i = 0; i < 4; ++i) {
        // The rows start at 2040, 2460, 2880 and 3300. The last ends at 3615, inside the frame,
        // whose lower edge is at 1500 + 2235 = 3735.
        const int top = 2040 + i * 420;
        // Captions 0 to 2 belong to the file rows and 3 is the heading, so the colours take 4 to 7
        // and fill the array of eight.
        CaptionText[4 + i] = makeCaption(colourCaptions[i], 240, top, 2475, 315);
        LColor[i] = new ColourLabel(this);
        LColor[i]->setAccessibleName(colourCaptions[i] + QStringLiteral(" colour"));
        LColor[i]->setToolTip(colourCaptions[i] + QStringLiteral(" colour: click to choose"));
        LColor[i]->setCursor(Artwork::pointer());
        place(LColor[i], 2835, top, 720, 315);
    }

    Viewing = new TitlePreview(this);
    place(Viewing, 120, 3900, 3555, 2040);
    // Pointers to parts of the mock-up, kept so that the slots here can set its picture and text
    // colours directly.
    Image1 = Viewing->Image1;
    LView = Viewing->LView;

    MP = new MediaPane(this);
    place(MP, 3840, 1500, 7275, 4440);

    Shape1 = makeBar(120, 6120, 10995, 460);
    ComExit = makeStepButton(StepButton::Exit);
    ComBack = makeStepButton(StepButton::Previous);
    ComNext = makeStepButton(StepButton::Next);
    // The frame overlaps the colour captions and labels, which are its siblings and not its
    // children. At the bottom of the stacking order it can neither cover them nor take their
    // clicks.
    Shape2->lower();

    for (int i = 0; i < 4; ++i)
        setColour(i, ProjectDefaults::colour(i));

    connect(Text1, &QLineEdit::textChanged, this, &frm2::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frm2::Text2_Change);
    connect(Text3, &QLineEdit::textChanged, this, &frm2::Text3_Change);
    for (int i = 0; i < 3; ++i) {
        // Connected after the change slots, so it runs once they have trimmed the text, and it
        // reads the box because the signal's own argument may be the untrimmed text. Only the file
        // name is tested, as fill stores nothing else: for /clips/intro.avi that is intro.avi.
        connect(fileBoxes().at(i), &QLineEdit::textChanged, this, [this, i] {
            QLineEdit *box = fileBoxes().at(i);
            TextMark::show(box,
                StoredText::problem(
                    ProjectRecord::StartVideo + i, FileSystem::GetFileName(box->text())));
        });
    }
    for (int i = 0; i < 3; ++i)
        connect(ComBrowse[i], &QAbstractButton::clicked, this, [this, i] { ComBrowse_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(ComPreview[i], &QAbstractButton::clicked, this, [this, i] { ComPreview_Click(i); });
    for (int i = 0; i < 4; ++i)
        connect(LColor[i], &QAbstractButton::clicked, this, [this, i] { LColor_Click(i); });
    // The delayed call is tied to this step, so a report still waiting when the step is destroyed
    // is dropped.
    connect(MP, &MediaPane::mediaError, this, [this](const QString &description) {
        // Not from inside the player's own notification: the message box runs an event loop.
        QTimer::singleShot(0, this, [this, description] { MP_MediaError(description); });
    });
    connect(ComExit, &QAbstractButton::clicked, this, &frm2::ComExit_Click);
    connect(ComBack, &QAbstractButton::clicked, this, &frm2::ComBack_Click);
    connect(ComNext, &QAbstractButton::clicked, this, &frm2::ComNext_Click);

    centreOnScreen();
}

// The index is checked by at(), which throws for a value outside 0 to 3.
QColor frm2::colour(int index) const
{
    return LColor.at(index)->colour();
}

void frm2::setColour(int index, const QColor &colour)
{
    LColor.at(index)->setColour(colour);
    refreshViewing();
}

void frm2::stopPreview()
{
    MP->stop();
}

void frm2::load(const ProjectDocument &project, const QString &dataFolder)
{
    const QString names[] = {project.startVideo, project.music, project.backgroundPicture};
    for (int i = 0; i < 3; ++i)
        placeFile(fileBoxes().at(i), dataFolder, names[i]);
    // Must stay in the order of the colour indexes, which is also the order in which fill reads
    // them back.
    const qint32 colours[] = {project.titleColour, project.shadowColour, project.secondTitleColour,
        project.backgroundColour};
    for (int i = 0; i < 4; ++i)
        setColour(i, ColourNumber::toColour(colours[i]));
}

void frm2::fill(ProjectDocument &project) const
{
    // The project keeps bare names, so the folder is dropped here; the full paths leave the step
    // through namedFiles.
    const auto fileName
        = [this](int i) { return FileSystem::GetFileName(fileBoxes().at(i)->text()); };
    project.startVideo = fileName(0);
    project.music = fileName(1);
    project.backgroundPicture = fileName(2);
    project.titleColour = ColourNumber::fromColour(colour(0));
    project.shadowColour = ColourNumber::fromColour(colour(1));
    project.secondTitleColour = ColourNumber::fromColour(colour(2));
    project.backgroundColour = ColourNumber::fromColour(colour(3));
}

QList<ProjectStep::NamedFile> frm2::namedFiles() const
{
    // Empty boxes are left out, so a position in the list is not a row and the record number has
    // to travel with the path. With only music and picture filled in, the list holds records 5 and
    // 6.
    QList<NamedFile> files;
    for (int i = 0; i < 3; ++i) {
        const QString path = fileBoxes().at(i)->text();
        if (!path.isEmpty())
            files.append({ProjectRecord::StartVideo + i, path});
    }
    return files;
}

bool frm2::showRecord(int record)
{
    // Both ranges are tried by their offset. Record 9 is 5 past the first file, which is too far,
    // but 2 past the title colour 7, so it shows LColor[2].
    const int box = record - ProjectRecord::StartVideo;
    if (box >= 0 && box < 3)
        return showWith(fileBoxes().at(box));
    const int colourLabel = record - ProjectRecord::TitleColour;
    if (colourLabel >= 0 && colourLabel < 4)
        return showWith(LColor.at(colourLabel));
    return false;
}

// An empty answer means no objection. That is also the answer for a record that is not one of the
// three files and for a path where no file exists.
QString frm2::fileRefusal(const NamedFile &file) const
{
    static constexpr FileKind::Use uses[]
        = {FileKind::Use::StartVideo, FileKind::Use::Music, FileKind::Use::Picture};
    const int row = file.record - ProjectRecord::StartVideo;
    if (row < 0 || row >= 3 || !FileSystem::FileExists(file.path))
        return QString();
    return FileKind::refusal(uses[row], file.path);
}

void frm2::refreshViewing()
{
    // Colours 0 to 2 belong to the three text labels in the same order; colour 3 is the background
    // and is set apart from them.
    for (int i = 0; i < 3; ++i)
        setTextColour(LView[i], LColor[i]->colour());
    Viewing->setBackground(LColor[3]->colour());
}

void frm2::ComBrowse_Click(int index)
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    QLineEdit *target = nullptr;
    CommonDialog &dialog = Module1::SharedDialog();
    switch (index) {
    case 0:
        dialog.Filter = BrowseFilters::video();
        target = Text1;
        break;
    case 1:
        dialog.Filter = BrowseFilters::music();
        target = Text2;
        break;
    case 2:
        dialog.Filter = BrowseFilters::picture();
        target = Text3;
        break;
    default:
        return;
    }
    // The file name stays from the last dialog, so it opens where the user last was.
    if (!dialog.ShowOpen())
        return;
    // Setting the text runs the box's change slot, so a new picture appears, or the media pane is
    // unloaded, without further calls here.
    if (FileSystem::FileExists(dialog.FileName))
        target->setText(dialog.FileName);
}

// Video and music share the one media pane, so a preview replaces whatever it held. A path that is
// missing or refused unloads the pane, so the earlier file does not play on under the message.
void frm2::ComPreview_Click(int index)
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    const QString path = (index == 0 ? Text1 : Text2)->text();
    if (!FileSystem::FileExists(path)) {
        MP->setURL(QString()); // unloads, which stops it
        return;
    }
    // Said plainly, rather than the media engine's word that a plug-in is missing.
    const QString refused = FileKind::refusalSayingWhatItIs(
        index == 0 ? FileKind::Use::StartVideo : FileKind::Use::Music, path);
    if (!refused.isEmpty()) {
        MP->setURL(QString());
        Prompts::current().message(refused, Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return;
    }
    MP->setURL(path);
}

void frm2::MP_MediaError(const QString &description)
{
    Prompts::current().message(QStringLiteral("Can't play file!"), Prompts::Buttons::Ok,
        Prompts::Icon::Critical, description);
}

void frm2::LColor_Click(int index)
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    CommonDialog &dialog = Module1::SharedDialog();
    // The dialog is shared, so it may still hold a colour from another use; it has to start from
    // this label's own.
    dialog.Color = colour(index);
    dialog.Flags = 15;
    if (!dialog.ShowColor())
        return;
    setColour(index, dialog.Color);
}

// The pane may hold the file named before the edit, so any change unloads it. When trimming alters
// the text, this slot runs a second time from within TrimSpaces, and unloading twice does no harm.
void frm2::Text1_Change()
{
    Module1::TrimSpaces(Text1);
    MP->setURL(QString());
}

void frm2::Text2_Change()
{
    Module1::TrimSpaces(Text2);
    MP->setURL(QString());
}

void frm2::Text3_Change()
{
    // Kept to detect the nested call: if trimming alters the text, the inner run of this slot
    // handles the trimmed path and the outer one leaves, so the file is not read twice.
    const QString typed = Text3->text();
    Module1::TrimSpaces(Text3);
    // Trimming changed the text, and that change has already shown the picture.
    if (Text3->text() != typed)
        return;
    const QString path = Text3->text();
    if (!FileSystem::FileExists(path)) {
        Image1->clear();
        return;
    }
    QImage picture;
    if (PictureFile::read(path, &picture))
        Image1->setPicture(picture);
}

void frm2::ComBack_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    MP->stop();
    Module1::PreviousStep(this);
}

void frm2::ComNext_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    MP->stop();
    // The names are checked before the contents of the files. Each entry carries the action that
    // puts the focus on its own box, so a failed check can lead the user there.
    StoredTextCheck check;
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = fileBoxes().at(i);
        check.add(ProjectRecord::StartVideo + i, FileSystem::GetFileName(box->text()),
            [box] { box->setFocus(); });
    }
    if (!check.passes())
        return;
    // Stops at the first refused file, with its box shown after the message is closed, so several
    // bad files are reported one at a time.
    for (const NamedFile &file : namedFiles()) {
        const QString refused = fileRefusal(file);
        if (!refused.isEmpty()) {
            Prompts::current().message(refused, Prompts::Buttons::Ok, Prompts::Icon::Critical);
            showRecord(file.record);
            return;
        }
    }
    Module1::NextStep(this);
}

void frm2::ComExit_Click()
{
    Module1::PlayWave(QStringLiteral("Mmove.wav"));
    Module1::CloseWizard(0);
}

/*
 * Edits the ordered list of a project's pages, with a title, a file and an optional spoken
 * narration for each, and previews the selected page. Four parallel lists hold the state, and row
 * i of List1, List2, List3 and m_narrations is the same page. Most edits take a PageTable copy
 * from pages(), change it and hand it to showPages, which writes the lists back together. A change
 * of selection runs List1_Click, which fills the title box and the preview. The narrator reports
 * back by file name, and showNarration derives the narration controls from the current state.
 */
#include "frm3.h"

#include "Artwork.h"
#include "BrowseFilters.h"
#include "ButtonBar.h"
#include "CommonDialog.h"
#include "DataFolder.h"
#include "DeckImportProgress.h"
#include "FileDropList.h"
#include "FocusRing.h"
#include "Forms.h"
#include "Module1.h"
#include "PageTable.h"
#include "PageView.h"
#include "PictureButton.h"
#include "ProjectDocument.h"
#include "ProjectPage.h"
#include "Prompts.h"
#include "StoredText.h"
#include "StoredTextCheck.h"
#include "TabChain.h"
#include "TextMark.h"
#include "frm1.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

namespace {

const QString clickSound = QStringLiteral("Mmove.wav");

// Copies the titles in row order, so the result can be used as one column of a PageTable.
QStringList texts(const QListWidget *list)
{
    QStringList result;
    result.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

// Rows keep their items where the text stays, so the selection stays put.
void showTexts(QListWidget *list, const QStringList &wanted)
{
    // Surplus rows go from the end and the rest are rewritten in place. Going from A, B, C to A, C
    // deletes row 2 and changes row 1 from B to C, so a selection on row 1 now means another page.
    // Callers that move or remove pages must therefore set the selection again.
    while (list->count() > wanted.size())
        delete list->takeItem(list->count() - 1);
    for (int row = 0; row < wanted.size(); ++row) {
        if (row >= list->count())
            list->addItem(wanted.at(row));
        else if (list->item(row)->text() != wanted.at(row))
            list->item(row)->setText(wanted.at(row));
    }
}

// The row's mark: the talk glyph in the list's own dark text colour, as the
// glyph is drawn for dark buttons and would vanish on the light list.
QIcon narratedIcon()
{
    static const QIcon icon = [] {
        QPixmap pixmap = Artwork::icon(Artwork::Glyph::Talk).pixmap(32, 32);
        QPainter painter(&pixmap);
        // SourceIn keeps the glyph's transparency and replaces its colour, so the fill below tints
        // only the drawn shape.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), QColor(30, 90, 200));
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

// Whole seconds, rounded down, with minutes that run on past an hour: 125400 ms gives 2:05 and
// 3600000 ms gives 60:00.
QString clockText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Items carry a transparent border of the same width as the focus border, so the text does not
// shift when the focus arrives.
void styleList(QListWidget *list)
{
    // The keyboard's row stands out even before anything is selected.
    list->setStyleSheet(QStringLiteral(
        "QListWidget { background: rgba(255, 255, 255, 235); color: rgb(20, 30, 50); }"
        "QListWidget::item { padding: 2px 4px; border: 2px solid transparent; }"
        "QListWidget::item:selected { background: rgb(255, 196, 64); color: rgb(32, 32, 32); }"
        "QListWidget::item:focus { border: 2px solid rgb(30, 90, 200); }"
        "QListWidget::item:focus:!selected { background: rgb(214, 226, 248); }"));
}

} // namespace

frm3::frm3(QWidget *parent)
    : ProjectStep(
        QStringLiteral("frm3"), QStringLiteral("Step 3: Project Files List"), 11235, 6630, parent)
{
    // Made in screen order, which is also the order Tab takes.
    CaptionText = makeCaption(QStringLiteral("Page title"), 120, 180, 1395, 315);
    Text1 = makeTextBox(QStringLiteral("Page title"), 300, 1620, 180, 3615, 315);

    auto *dropList = new FileDropList(this);
    // The same list widget is kept under two pointers: dropList for what only FileDropList offers,
    // List1 for the rest.
    dropList->setFileTest(&PageTable::isPageFile);
    List1 = dropList;
    List1->setAccessibleName(QStringLiteral("Pages"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    styleList(List1);
    place(List1, 120, 600, 3300, 5340);
    FocusRing::around(List1); // an empty list has no row to mark

    ComBrowse = makeButton(
        Artwork::Glyph::Browse, QStringLiteral("Browse"), tr("Browse"), 3540, 600, 1695, 330);
    ComRemove = makeButton(
        Artwork::Glyph::Remove, QStringLiteral("Remove"), tr("Remove"), 3540, 1020, 1695, 330);
    ComUp = makeButton(
        Artwork::Glyph::MoveUp, QStringLiteral("Move Up"), tr("Move Up"), 3540, 1440, 1695, 330);
    ComDown = makeButton(Artwork::Glyph::MoveDown, QStringLiteral("Move Down"), tr("Move Down"),
        3540, 1860, 1695, 330);

    NarrationCaption = makeCaption(QStringLiteral("Narration"), 3540, 2400, 1695, 315);
    ComRecord = makeButton(
        Artwork::Glyph::Talk, tr("Record a narration"), tr("Record"), 3540, 2760, 1695, 330);
    ComPlay = makeButton(
        Artwork::Glyph::Resume, tr("Play the narration"), tr("Play"), 3540, 3180, 1695, 330);
    ComChoose = makeButton(Artwork::Glyph::Browse, tr("Choose a sound file as the narration"),
        tr("Choose File…"), 3540, 3600, 1695, 330);
    ComForget = makeButton(
        Artwork::Glyph::Remove, tr("Remove the narration"), tr("Remove"), 3540, 4020, 1695, 330);
    ComRecord->setAccessibleName(tr("Record Narration"));
    ComPlay->setAccessibleName(tr("Play Narration"));
    ComChoose->setAccessibleName(tr("Choose Narration File"));
    ComForget->setAccessibleName(tr("Remove Narration"));
    for (PictureButton *button :
        {ComBrowse, ComRemove, ComUp, ComDown, ComRecord, ComPlay, ComChoose, ComForget})
        button->setPlate(true);
    NarrationLevel = new QProgressBar(this);
    NarrationLevel->setAccessibleName(tr("Recording level"));
    // The level handler below adds 60 to the decibels and clamps the result: -20 shows as 40, -75
    // as 0 and +3 as 60.
    NarrationLevel->setRange(0, 60); // decibels above -60
    NarrationLevel->setTextVisible(false);
    place(NarrationLevel, 3540, 4440, 1695, 180);
    NarrationTime = new QLabel(this);
    NarrationTime->setAccessibleName(tr("Narration time"));
    place(NarrationTime, 3540, 4680, 1695, 300);
    NarrationNotice = new QLabel(this);
    NarrationNotice->setAccessibleName(tr("Narration"));
    NarrationNotice->setWordWrap(true);
    NarrationNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(NarrationNotice, 3540, 5010, 1695, 930);
    for (QLabel *label : {NarrationTime, NarrationNotice})
        label->setStyleSheet(QStringLiteral("QLabel { color: rgb(225, 232, 245); }"));

    m_narrator = new PageNarrator(this);
    m_playback = new QMediaPlayer(this);
    m_playbackOutput = new QAudioOutput(this);
    m_playback->setAudioOutput(m_playbackOutput);
    m_clock = new QTimer(this);
    // Five updates a second, so the displayed seconds change close to when they should.
    m_clock->setInterval(200);

    WBView = new PageView(this);
    WBView->setOffline(true);
    WBView->setAccessibleName(QStringLiteral("Page preview"));
    place(WBView, 5400, 180, 5715, 5760);
    FocusRing::around(WBView);

    Shape1 = makeBar(120, 6120, 10995, 460);
    ComExit = makeStepButton(StepButton::Exit);
    ComBack = makeStepButton(StepButton::Previous);
    ComNext = makeStepButton(StepButton::Next);

    // The title box is also written by List1_Click, so its change slot runs both for typing and
    // for a newly selected page.
    connect(Text1, &QLineEdit::textChanged, this, &frm3::Text1_Change);
    // Selection, not the current row: tabbing onto the list must not pick a page.
    connect(List1, &QListWidget::itemSelectionChanged, this, &frm3::List1_Click);
    connect(dropList, &FileDropList::filesDropped, this, &frm3::addFiles);
    connect(ComBrowse, &QAbstractButton::clicked, this, &frm3::ComBrowse_Click);
    connect(ComRemove, &QAbstractButton::clicked, this, &frm3::ComRemove_Click);
    connect(ComUp, &QAbstractButton::clicked, this, &frm3::ComUp_Click);
    connect(ComDown, &QAbstractButton::clicked, this, &frm3::ComDown_Click);
    connect(ComExit, &QAbstractButton::clicked, this, &frm3::ComExit_Click);
    connect(ComBack, &QAbstractButton::clicked, this, &frm3::ComBack_Click);
    connect(ComNext, &QAbstractButton::clicked, this, &frm3::ComNext_Click);
    connect(ComRecord, &QAbstractButton::clicked, this, &frm3::ComRecord_Click);
    connect(ComPlay, &QAbstractButton::clicked, this, &frm3::ComPlay_Click);
    connect(ComChoose, &QAbstractButton::clicked, this, &frm3::ComChoose_Click);
    connect(ComForget, &QAbstractButton::clicked, this, &frm3::ComForget_Click);
    connect(m_clock, &QTimer::timeout, this, &frm3::showNarration);
    connect(m_playback, &QMediaPlayer::playbackStateChanged, this, &frm3::showNarration);
    connect(m_narrator, &PageNarrator::levelChanged, this,
        [this](double decibels) { NarrationLevel->setValue(qBound(0, int(decibels + 60), 60)); });
    connect(m_narrator, &PageNarrator::recordingFailed, this, [this](const QString &message) {
        showNarration();
        Prompts::current().message(message, Prompts::Buttons::Ok, Prompts::Icon::Critical);
    });
    // A new narration replaces whatever the page had, so its sound is not compared with the old
    // one.
    connect(m_narrator, &PageNarrator::accepted, this,
        [this](const QString &fileName, const NarrationSource &narration) {
            setNarration(fileName, narration, false);
        });
    // Words arrive for a sound already accepted, so they count only while the page still has that
    // same sound.
    connect(m_narrator, &PageNarrator::wordsFound, this,
        [this](const QString &fileName, const NarrationSource &narration) {
            setNarration(fileName, narration, true);
        });
    // The controls are refreshed before the message, which clears the "Reading" notice that
    // ComChoose_Click left.
    connect(
        m_narrator, &PageNarrator::refused, this, [this](const QString &, const QString &message) {
            showNarration();
            Prompts::current().message(message, Prompts::Buttons::Ok, Prompts::Icon::Critical);
        });
    // No page is selected yet, so this first call disables the narration buttons and hides the
    // level bar.
    showNarration();

    centreOnScreen();
}

// All four lists must have grown before markRow, which reads the new row from them. The narration
// is looked up from the page's path.
void frm3::appendPage(const QString &title, const QString &path, const QString &fileName)
{
    List1->addItem(title);
    List2.addItem(path);
    List3.addItem(fileName);
    m_narrations.append(NarrationSource::besideOf(path));
    markRow(List1->count() - 1);
}

// Sets every mark of the row anew, including removing those that no longer apply, because
// showTexts may have given an old item another page's text.
void frm3::markRow(int row)
{
    QStringList problems {
        StoredText::problem(ProjectRecord::pageTitle(row), List1->item(row)->text()),
        StoredText::problem(ProjectRecord::pageFile(row), List3.text(row))};
    // Fields without a problem give empty strings; without this step they would leave blank lines
    // in the joined text.
    problems.removeAll(QString());
    QListWidgetItem *item = List1->item(row);
    TextMark::show(item, problems.join(u'\n'));
    // Marked beside the title, which stays the title the project keeps.
    const bool narrated = !narration(row).isEmpty();
    item->setIcon(narrated ? narratedIcon() : QIcon());
    item->setData(Qt::AccessibleDescriptionRole, narrated ? tr("Narrated") : QVariant());
}

// The record numbers depend on the row, so all rows are marked again after a change in order. The
// title box is marked for the selected page, and cleared of its mark when there is none.
void frm3::markPages()
{
    for (int row = 0; row < List1->count(); ++row)
        markRow(row);
    const int row = selectedRow();
    TextMark::show(Text1,
        row < 0 ? QString() : StoredText::problem(ProjectRecord::pageTitle(row), Text1->text()));
}

// Focus on a widget outside the list below is left to the base class.
bool frm3::focusNextPrevChild(bool next)
{
    // Tab goes in screen order. The preview's engine makes the widget that takes
    // its focus only once the window shows, which would leave it last in Qt's
    // own chain, so the order is kept here.
    const QList<QWidget *> order {Text1, List1, ComBrowse, ComRemove, ComUp, ComDown, ComRecord,
        ComPlay, ComChoose, ComForget, WBView, ComExit, ComBack, ComNext};
    if (TabChain::indexOf(order, focusWidget()) < 0)
        return DesignedForm::focusNextPrevChild(next);
    TabChain::moveFocus(order, focusWidget(), next);
    return true;
}

// Gives -1 when nothing is selected. Single selection mode means there is at most one row to
// report.
int frm3::selectedRow() const
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.constFirst());
}

// A row that does not exist, such as -1, clears the selection. Either way a real change of
// selection runs List1_Click, so callers need not refresh the title box or the preview.
void frm3::selectRow(int row)
{
    if (QListWidgetItem *item = List1->item(row)) {
        List1->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        List1->scrollToItem(item);
    } else {
        List1->clearSelection();
    }
}

// A copy: changes to the table have no effect on the step until they go through showPages.
PageTable frm3::pages() const
{
    return PageTable(texts(List1), List2.items(), List3.items(), m_narrations);
}

// The other three lists are replaced before markPages and showNarration, which read them by row.
// The selection is left to the caller.
void frm3::showPages(const PageTable &pages)
{
    showTexts(List1, pages.titles());
    List2.setItems(pages.paths());
    List3.setItems(pages.fileNames());
    m_narrations = pages.narrations();
    markPages();
    showNarration();
}

void frm3::load(const ProjectDocument &project, const QString &dataFolder)
{
    // Starts from the pages already listed, so the project's pages are added after them.
    PageTable table = pages();
    for (const ProjectPage &page : project.pages) {
        // Only bare names: a crafted project must not make a rebuild copy files from elsewhere.
        const QString path = DataFolder::filePath(dataFolder, page.fileName);
        // A page whose name gives no path is left out, so later pages move up a row.
        if (!path.isEmpty())
            table.append(page.title, path, page.fileName, NarrationSource::besideOf(path));
    }
    showPages(table);
}

void frm3::fill(ProjectDocument &project) const
{
    project.pages = pages().projectPages();
}

QList<ProjectStep::NamedFile> frm3::namedFiles() const
{
    const QStringList paths = pages().paths();
    QList<NamedFile> files;
    files.reserve(paths.size());
    for (int row = 0; row < paths.size(); ++row)
        files.append({ProjectRecord::pageFile(row), paths.at(row)});
    return files;
}

bool frm3::showRecord(int record)
{
    // Each page takes two records, title then file, so half the offset is the row and the
    // remainder picks the control. Offset 4 is the title of row 2, shown in Text1; offset 5 is its
    // file, shown in List1.
    const int fromFirst = record - ProjectRecord::pageTitle(0);
    if (fromFirst < 0)
        return false;
    selectRow(fromFirst / 2);
    return showWith(fromFirst % 2 == 0 ? static_cast<QWidget *>(Text1) : List1);
}

void frm3::ComBrowse_Click()
{
    Module1::PlayWave(clickSound);
    CommonDialog &dialog = Module1::SharedDialog();
    // The dialog is shared and keeps its last file name, which may come from another step.
    dialog.FileName.clear();
    dialog.Filter = PageTable::dialogFilter();
    QStringList chosen;
    if (!dialog.ShowOpenSeveral(&chosen))
        return;
    addFiles(chosen);
}

// Works on one table through the whole batch, so each file is judged against those added before
// it. At the end the selection goes to the last addition: a page's own row, or the first slide of
// a deck.
void frm3::addFiles(const QStringList &paths)
{
    PageTable list = pages();
    bool added = false;
    int chosen = -1;
    // A deck's slides go after the selected page, else at the end.
    const int selected = selectedRow();
    // With row 1 selected, a deck of three slides fills rows 2 to 4 and the next deck starts at
    // row 5. Single pages go to the end and do not disturb this position.
    int slidesAt = selected + 1;
    for (const QString &path : paths) {
        if (DeckImport::isDeck(path)) {
            // Without a selection the end is worked out again for each deck, as pages may have
            // been added since the last one.
            if (selected < 0)
                slidesAt = list.count();
            // Gets the file names already in the list, including those added earlier in this
            // batch.
            const QList<DeckImport::Slide> slides
                = DeckImportProgress::run(path, list.fileNames(), this);
            // No slides means nothing to insert; the remaining files are still handled.
            if (slides.isEmpty())
                continue;
            chosen = slidesAt;
            for (const DeckImport::Slide &slide : slides)
                list.insert(slidesAt++, slide.title, slide.path, slide.fileName);
            showPages(list);
            added = true;
            continue;
        }
        switch (list.add(path)) {
        case PageTable::Added::Yes:
            // Shown at once, so a refusal further on is read against the list as it is.
            showPages(list);
            added = true;
            chosen = list.count() - 1;
            break;
        case PageTable::Added::SameFileName:
            Prompts::current().message(QStringLiteral("You have same file name on your list"),
                Prompts::Buttons::Ok, Prompts::Icon::Critical);
            break;
        case PageTable::Added::NoFileName:
            break;
        }
    }
    if (!added)
        return;
    // Must come before the title box is focused and selected, as it fills the box with the new
    // page's title.
    selectRow(chosen);
    // Typing then replaces the file name with a title; select all here too, as the
    // box may have had the focus already.
    Text1->setFocus();
    Module1::SelectAllText(Text1);
}

void frm3::ComRemove_Click()
{
    Module1::PlayWave(clickSound);
    const int row = selectedRow();
    if (row < 0)
        return;
    if (Prompts::current().message(QStringLiteral("Delete the attached file?"),
            Prompts::Buttons::YesNo, Prompts::Icon::None)
        != Prompts::Answer::Yes)
        return;
    PageTable list = pages();
    list.remove(row);
    showPages(list);
    // Rows are reused, so after removing B from A, B, C the selected row 1 would hold C while the
    // title box still showed B.
    List1->clearSelection();
    // Called directly as well, because clearing a selection that is already empty sends no signal.
    List1_Click();
}

void frm3::ComUp_Click()
{
    Module1::PlayWave(clickSound);
    PageTable list = pages();
    const int row = list.moveUp(selectedRow());
    if (row < 0)
        return;
    // The rows are rewritten first and the selection follows: moving B up in A, B leaves row 1
    // selected with A in it until selectRow picks row 0.
    showPages(list);
    selectRow(row);
}

void frm3::ComDown_Click()
{
    Module1::PlayWave(clickSound);
    PageTable list = pages();
    const int row = list.moveDown(selectedRow());
    // A negative result means nothing moved, and the lists are left alone.
    if (row < 0)
        return;
    showPages(list);
    selectRow(row);
}

// Brings everything that depends on the selection up to date. A page without narration compares as
// an empty source, which is what stopPlaying leaves behind, so an idle player is not stopped
// again.
void frm3::List1_Click()
{
    const int row = selectedRow();
    List1->setToolTip(QString());
    // What is heard belongs to the page it was started on.
    if (m_playback->source() != QUrl::fromLocalFile(narration(row).sound))
        stopPlaying();
    showNarration();
    if (row < 0) {
        // However the selection went (a click below the rows, a removed page), the
        // title box and the preview show no page either, and no row looks chosen.
        List1->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        List2.setCurrentRow(-1);
        List3.setCurrentRow(-1);
        // The selection is already gone here, so the change slot this triggers sees row -1 and not
        // the page that was shown before.
        Text1->clear();
        WBView->navigate(QString());
        return;
    }
    List2.setCurrentRow(row);
    List3.setCurrentRow(row);
    // Through the title box, which tidies the title and stores it back in the row.
    Text1->setText(List1->item(row)->text());
    const QString path = List2.text(row);
    if (!path.isEmpty()) {
        // A page picked from anywhere previews with its own folder and ours only.
        WBView->setAllowedFolders({QFileInfo(path).absolutePath(), Module1::AppFolder()});
        // The allowed folders have to be set first, as they decide what this page may load.
        WBView->navigate(path);
    }
    if (row < List3.count())
        List1->setToolTip(List3.text(row));
}

// Stores the title as it is typed. showPages does not write to the title box, so storing cannot
// start another round; when the table takes no title, only the marks are refreshed.
void frm3::Text1_Change()
{
    Module1::TrimSpaces(Text1);
    PageTable list = pages();
    if (list.setTitle(selectedRow(), Text1->text()))
        showPages(list);
    else
        markPages();
}

void frm3::ComBack_Click()
{
    Module1::PlayWave(clickSound);
    // A recording going on is kept, as if stopped by hand.
    if (m_narrator->isRecording())
        m_narrator->stop();
    stopPlaying();
    Module1::PreviousStep(this);
}

void frm3::ComNext_Click()
{
    Module1::PlayWave(clickSound);
    // Checked before anything is stopped, so a failed check leaves a recording or playback
    // running. Each entry selects its row first, because the title box edits whichever page is
    // selected.
    StoredTextCheck check;
    for (int row = 0; row < List1->count(); ++row) {
        check.add(ProjectRecord::pageTitle(row), List1->item(row)->text(), [this, row] {
            selectRow(row);
            Text1->setFocus();
        });
        check.add(ProjectRecord::pageFile(row), List3.text(row), [this, row] {
            selectRow(row);
            List1->setFocus();
        });
    }
    if (!check.passes())
        return;
    if (m_narrator->isRecording())
        m_narrator->stop();
    stopPlaying();
    Module1::NextStep(this);
}

void frm3::ComExit_Click()
{
    Module1::PlayWave(clickSound);
    Module1::CloseWizard(0);
}

// A row out of range, -1 included, gives an empty narration, so callers can pass selectedRow()
// without testing it.
NarrationSource frm3::narration(int row) const
{
    return row >= 0 && row < m_narrations.size() ? m_narrations.at(row) : NarrationSource();
}

QList<NarrationSource::Copy> frm3::narrationCopies() const
{
    return pages().narrationCopies();
}

int frm3::rowOfNarration(const QString &sound) const
{
    for (int row = 0; row < m_narrations.size(); ++row) {
        // An empty sound matches nothing; otherwise it would find the first page without a
        // narration.
        if (!sound.isEmpty() && m_narrations.at(row).sound == sound)
            return row;
    }
    return -1;
}

PageNarrator::Voice frm3::projectVoice() const
{
    // As the player will read the project: step 1's voice and speed.
    ProjectDocument project;
    Forms::step1()->fill(project);
    // A voice text that is empty or not a number becomes 0. Speeds are held between 80 and 450, so
    // 500 gives 450.
    return {project.voice.toInt(), qBound(80, int(project.speed), 450)};
}

void frm3::setNarration(const QString &fileName, const NarrationSource &narration, bool sameSound)
{
    // Found by file name and not by row, since the page may have moved while the narrator was
    // working.
    const int row = int(List3.items().indexOf(fileName));
    if (row < 0 || row >= m_narrations.size())
        return; // the page went meanwhile
    if (sameSound && m_narrations.at(row).sound != narration.sound)
        return; // another narration took its place meanwhile
    m_narrations[row] = narration;
    markRow(row);
    showNarration();
}

// The single place that sets the narration controls. It only reads the state, so it can be called
// after any change, by the clock and by the player's state signal.
void frm3::showNarration()
{
    const int row = selectedRow();
    const NarrationSource current = narration(row);
    const bool recording = m_narrator->isRecording();
    const bool playing = m_playback->playbackState() == QMediaPlayer::PlayingState;
    const bool page = row >= 0;

    ComRecord->setText(recording ? tr("Stop")
            : current.isEmpty()  ? tr("Record")
                                 : tr("Record Again"));
    ComRecord->setAccessibleName(recording ? tr("Stop Recording")
            : current.isEmpty()            ? tr("Record Narration")
                                           : tr("Record Narration Again"));
    ComRecord->setFace(Artwork::icon(recording ? Artwork::Glyph::Stop : Artwork::Glyph::Talk));
    // Stays enabled during a recording even with no page selected, so that the recording can still
    // be stopped.
    ComRecord->setEnabled(recording || page);
    ComPlay->setText(playing ? tr("Stop") : tr("Play"));
    ComPlay->setAccessibleName(playing ? tr("Stop Playing Narration") : tr("Play Narration"));
    ComPlay->setFace(Artwork::icon(playing ? Artwork::Glyph::Stop : Artwork::Glyph::Resume));
    // Stays enabled while playing for the same reason, but recording and playing never run
    // together from these buttons.
    ComPlay->setEnabled(!recording && (playing || !current.isEmpty()));
    ComChoose->setEnabled(!recording && page);
    ComForget->setEnabled(!recording && !current.isEmpty());
    NarrationLevel->setVisible(recording);
    if (!recording)
        NarrationLevel->setValue(0);

    if (recording) {
        // Each tick calls this method again, which restarts the clock; it stops at the first call
        // that finds neither recording nor playback.
        m_clock->start();
        NarrationTime->setText(tr("Recording %1").arg(clockText(m_narrator->elapsedMs())));
    } else if (playing) {
        m_clock->start();
        NarrationTime->setText(tr("Playing %1").arg(clockText(m_playback->position())));
    } else {
        m_clock->stop();
        NarrationTime->clear();
    }

    // The first case that fits wins: marking in progress hides a notice, and a notice hides the
    // state of the words.
    QString line;
    if (!page)
        line = QString();
    else if (current.isEmpty())
        line = tr("No narration.");
    else if (current.aligning)
        line = tr("Marking the words…");
    else if (!current.notice.isEmpty())
        line = current.notice;
    else if (!current.words.isEmpty())
        line = tr("Narrated, with its words marked.");
    else
        line = tr("Narrated; the player marks its words when it first reads it.");
    NarrationNotice->setText(line);
    NarrationNotice->setAccessibleDescription(line);
}

// The source is emptied too, so the player lets go of the file and List1_Click no longer takes it
// for the narration of a page.
void frm3::stopPlaying()
{
    if (m_playback->playbackState() != QMediaPlayer::StoppedState)
        m_playback->stop();
    m_playback->setSource(QUrl());
}

void frm3::ComRecord_Click()
{
    if (m_narrator->isRecording()) {
        // Stopping comes before the click sound, which would otherwise play while the recording is
        // still running.
        m_narrator->stop();
        showNarration();
        return;
    }
    Module1::PlayWave(clickSound);
    const int row = selectedRow();
    if (row < 0)
        return;
    // Playback ends first, so that an old narration is not heard in the new recording.
    stopPlaying();
    QString error;
    // Covers a recording that cannot start; one that fails later is reported through
    // recordingFailed.
    if (!m_narrator->record(List3.text(row), List2.text(row), projectVoice(), &error)) {
        Prompts::current().message(error, Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return;
    }
    showNarration();
}

// One button for both directions. No refresh is needed here, because the player's state signal
// calls showNarration.
void frm3::ComPlay_Click()
{
    Module1::PlayWave(clickSound);
    if (m_playback->playbackState() == QMediaPlayer::PlayingState) {
        stopPlaying();
        return;
    }
    const NarrationSource current = narration(selectedRow());
    if (current.isEmpty())
        return;
    m_playback->setSource(QUrl::fromLocalFile(current.sound));
    m_playback->play();
}

void frm3::ComChoose_Click()
{
    Module1::PlayWave(clickSound);
    const int row = selectedRow();
    if (row < 0)
        return;
    CommonDialog &dialog = Module1::SharedDialog();
    dialog.FileName.clear();
    dialog.Filter = BrowseFilters::narration();
    if (!dialog.ShowOpen() || dialog.FileName.isEmpty())
        return;
    stopPlaying();
    m_narrator->choose(List3.text(row), List2.text(row), dialog.FileName, projectVoice());
    // Written last, since stopping playback runs showNarration, which would overwrite it. It stays
    // until the next refresh.
    NarrationNotice->setText(tr("Reading %1…").arg(QFileInfo(dialog.FileName).fileName()));
}

void frm3::ComForget_Click()
{
    Module1::PlayWave(clickSound);
    const int row = selectedRow();
    // Also covers having no selection, as row -1 has an empty narration; past this test the row is
    // a valid index.
    if (narration(row).isEmpty())
        return;
    if (Prompts::current().message(
            tr("Remove the narration of this page?"), Prompts::Buttons::YesNo, Prompts::Icon::None)
        != Prompts::Answer::Yes)
        return;
    stopPlaying();
    // Only forgotten: the file itself stays where it is.
    m_narrations[row] = NarrationSource();
    markRow(row);
    showNarration();
}

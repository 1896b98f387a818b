#include "Module1.h"

#include "AgentWindow.h"
#include "AppFolder.h"
#include "ColourNumber.h"
#include "DataFolder.h"
#include "FirstPaintMark.h"
#include "Forms.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "PageEngine.h"
#include "PageView.h"
#include "PictureFile.h"
#include "ProgramEnd.h"
#include "ProjectReader.h"
#include "Prompts.h"
#include "SoundOutputs.h"
#include "SpeechControl.h"
#include "StartupTrace.h"
#include "StretchedImage.h"
#include "TextRules.h"
#include "WaitSeconds.h"
#include "frmBK.h"
#include "frmMain.h"
#include "frmVedio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStandardPaths>

namespace Module1 {

QString AppFolder;
QString DataFolder;
QString WelcomePage;
QString ProjectFile;

void fitToScreen(QWidget *window)
{
    // Without a window manager "maximized" means nothing; the size still fits the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
}

ProjectReader &projectFile()
{
    // Made on the first call and kept until the program exits, so late records come from the same
    // reader that start-up opened.
    static ProjectReader reader;
    return reader;
}

void closeProjectFile()
{
    projectFile().close();
}

namespace {

// The context of this file's messages for translators.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(Module1)
};

void reportDamage(const QString &message)
{
    Prompts::current().message(message, Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

// Record 6: the picture file is recognised by its content, not its name.
void loadBackgroundPicture(frmMain *form, const QString &name)
{
    const QString path = DataFolder::filePath(DataFolder, name);
    QImage picture;
    QString why = Messages::tr("it is not a file of the project's data folder");
    if (path.isEmpty() || !PictureFile::read(path, &picture, &why)) {
        Prompts::current().message(
            Messages::tr("The background picture \"%1\" cannot be shown: %2")
                .arg(QDir::toNativeSeparators(path.isEmpty() ? name : path), why),
            Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    form->BKPicture->setPicture(picture);
}

// What start-up reads of the project before anything is shown.
struct ProjectStart
{
    std::optional<RecordValue> records[ProjectRecord::BackgroundColour + 1];
    ProjectPageList pages;
    RecordValue video;

    const RecordValue &operator[](int record) const { return *records[record]; }
};

// Steps 13 and 14 and the reading of steps 15 to 17; false when the project
// file is unreadable or damaged. The file stays open.
bool readProject(const QString &projectPath, ProjectStart *start)
{
    DataFolder = DataFolder::forProject(projectPath);
    ProjectReader &project = projectFile();
    if (!project.open(projectPath)) {
        reportDamage(project.errorString());
        return false;
    }
    for (int n : {ProjectRecord::Title, ProjectRecord::SecondTitle, ProjectRecord::WelcomePage,
             ProjectRecord::BackgroundPicture, ProjectRecord::TitleColour,
             ProjectRecord::ShadowColour, ProjectRecord::SecondTitleColour,
             ProjectRecord::BackgroundColour}) {
        start->records[n] = project.get(n);
        if (!start->records[n]) {
            reportDamage(project.errorString());
            return false;
        }
    }
    const auto pages = project.pages();
    const auto video = project.get(ProjectRecord::StartVideo);
    if (!pages || !video) {
        reportDamage(project.errorString());
        return false;
    }
    start->pages = *pages;
    start->video = *video;
    return true;
}

// Steps 12 and 15 to 16: what was read goes into the main window.
void fillMainWindow(const ProjectStart &project)
{
    frmMain *form = Forms::main();
    form->List1->clear();
    form->List2.clear();
    form->BKPicture->clear();
    // Pages read their own data folder (companion folders included) and our own pages only.
    form->WB->setAllowedFolders({DataFolder, AppFolder});

    form->setCaptionText(project[ProjectRecord::Title].toText());
    form->LabelSupervisors->setText(project[ProjectRecord::SecondTitle].toText());
    if (!project[ProjectRecord::WelcomePage].isEmpty())
        WelcomePage
            = DataFolder::filePath(DataFolder, project[ProjectRecord::WelcomePage].toText());
    if (!project[ProjectRecord::BackgroundPicture].isEmpty())
        loadBackgroundPicture(form, project[ProjectRecord::BackgroundPicture].toText());
    form->setTitleColours(ColourNumber::toColour(project[ProjectRecord::TitleColour].toInt()),
        ColourNumber::toColour(project[ProjectRecord::ShadowColour].toInt()),
        ColourNumber::toColour(project[ProjectRecord::SecondTitleColour].toInt()));
    form->setBackgroundColour(
        ColourNumber::toColour(project[ProjectRecord::BackgroundColour].toInt()));
    for (const ProjectPage &page : project.pages) {
        form->List1->addItem(page.title);
        form->List2.addItem(page.fileName);
    }
}

// The rest of the show, made once the start video (if any) shows.
void makeTheShow()
{
    // The page renderer starts while the project is put in place.
    PageEngine::warmUp();
    StartupTrace::mark("page engine started");
    AgentWindow::get(); // taking the voice creates the agent window, hidden
    StartupTrace::mark("agent window made");
    Forms::video();
    Forms::main();
    StartupTrace::mark("main window made");
}

bool lateDamageReported = false;

// The show is made by then even when the video has not shown yet.
constexpr int FirstFrameWaitMs = 1000;

} // namespace

Start StartPlayer(const QStringList &arguments, InstanceLock &instanceLock)
{
    Prompts &prompts = Prompts::current();
    if (!CheckSoundCard(prompts))
        return Start::Ended;
    StartupTrace::mark("sound checked");

    frmBK *backdrop = Forms::backdrop();
    FirstPaintMark::watch(backdrop, "backdrop shown");
    fitToScreen(backdrop);
    backdrop->showFullScreen();

    if (instanceLock.anotherInstanceRuns())
        return Start::Ended;

    QString projectPath = TextRules::trimSpaces(arguments.join(u' '));
    if (projectPath.isEmpty()) {
        FileDialogRequest request;
        request.filter = QStringLiteral("Orvanta File (*.Ovd)|*.Ovd");
        request.flags = 4111;
        // Where people keep their files, not wherever the player was started from.
        request.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const auto chosen = prompts.openFile(request);
        if (!chosen)
            return Start::Ended;
        projectPath = *chosen;
    }
    projectPath = TextRules::stripQuotes(projectPath);

    if (!QFileInfo(projectPath).isFile()) {
        prompts.message(
            QStringLiteral("File Not Found"), Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return Start::Ended;
    }

    ProjectFile = projectPath;
    AppFolder = AppFolder::path();
    WelcomePage = AppFolder + QStringLiteral("Welcome.htm");

    DoEvents();
    lateDamageReported = false;
    ProjectStart project;
    if (!readProject(projectPath, &project))
        return Start::Ended;
    StartupTrace::mark("project read");

    if (project.video.isEmpty()) {
        makeTheShow();
        fillMainWindow(project);
        ShowMainWindow();
        return Start::Running;
    }
    // The start video needs neither the page engine nor the agent: it shows
    // first, and the rest is made while it plays. Its end waits for the show.
    frmVedio *video = Forms::video();
    StartupTrace::mark("video window made");
    video->holdEnd();
    video->start(DataFolder::filePath(DataFolder, project.video.toText()));
    video->waitForFirstFrame(FirstFrameWaitMs);
    makeTheShow();
    fillMainWindow(project);
    video->showIsReady();
    return Start::Running;
}

void ShowMainWindow()
{
    DoEvents();
    frmMain *form = Forms::main();
    // Traced only while AnimPhase is still 0, and the load is marked a single time, so later pages
    // do not add marks.
    if (StartupTrace::enabled() && form->AnimPhase == 0) {
        FirstPaintMark::watch(form, "main window shown");
        QObject::connect(
            form->WB, &QWebEngineView::loadFinished, form,
            [] { StartupTrace::mark("welcome page loaded"); }, Qt::SingleShotConnection);
    }
    // Set before navigate, so that it already holds for the welcome page.
    form->WB->setOffline(true);
    form->WB->navigate(WelcomePage);
    fitToScreen(form);
    form->showMaximized();
    form->raise();
    form->activateWindow();
}

RecordValue readLateRecord(int record)
{
    ProjectReader &project = projectFile();
    // A closed file reads as empty without any report; only a record that fails in an open file
    // counts as damage.
    if (!project.isOpen())
        return RecordValue();
    const auto value = project.get(record);
    if (value)
        return *value;
    if (!lateDamageReported) {
        lateDamageReported = true;
        reportDamage(project.errorString());
    }
    return RecordValue();
}

void SpeakText(const QString &text)
{
    // exists comes first because get would create the agent window. With the agent absent or
    // hidden, the text is dropped.
    if (!AgentWindow::exists() || AgentWindow::get()->isHidden())
        return;
    Voice().reset();
    DoEvents();
    // Whatever the events above started is dropped: only this text is spoken.
    Voice().reset();
    Voice().speak(text);
}

void SpeakRecording(const QByteArray &samples, const NarrationTimeline &timeline)
{
    if (!AgentWindow::exists() || AgentWindow::get()->isHidden())
        return;
    Voice().reset();
    DoEvents();
    Voice().reset();
    Voice().speakRecording(samples, timeline);
}

void EndProgram()
{
    ProgramEnd::now();
}

void setEndProgramForTesting(std::function<void()> end)
{
    ProgramEnd::setForTesting(std::move(end));
}

} // namespace Module1

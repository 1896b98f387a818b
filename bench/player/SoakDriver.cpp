// Orvaplay driven for a long while the way a presenter drives it: page after
// page with Auto Read on, then pause and resume, then exit. Prints what the
// player and its renderer processes hold after the first pages and at the end.
#include "AgentWindow.h"
#include "CountingPrompts.h"
#include "FrmAgent.h"
#include "InstanceLock.h"
#include "MediaEngine.h"
#include "MusicBar.h"
#include "PageView.h"
#include "SpeechControl.h"
#include "WaitSeconds.h"
#include "WebEngineSetup.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMediaPlayer>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdio>

namespace {

// One reading of what the player and its engine processes hold. main takes two, one after the
// hundredth page change and one after the pause and resume pairs, and the verdict rests on the
// difference. Sizes are in kB, as /proc gives them.
struct Sample
{
    qint64 playerKb = 0;
    qint64 renderersKb = 0;
    int fds = 0;
    int threads = 0;
    int renderers = 0;
};

// Finds the line that starts with the name and a colon, so a longer field name with the same
// beginning doesn't match. The result is empty when the field is absent or the process has ended
// since it was listed, so callers must accept an empty value.
QByteArray statusField(const QString &pid, const QByteArray &name)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// The field reads like "123456 kB" once trimmed, so the part before the first space gives 123456.
// A process that has gone gives 0 and adds nothing to a sum.
qint64 rssKb(const QString &pid)
{
    return statusField(pid, "VmRSS").split(' ').value(0).toLongLong();
}

// Every process below ours: QtWebEngineProcess and the renderers it starts.
QStringList descendants(const QString &root)
{
    QStringList found {root};
    // The list grows while it is walked, so children of children are found too. It goes by index
    // because appending may move the elements.
    for (int i = 0; i < found.size(); ++i) {
        const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &pid : all) {
            // Entries of /proc that aren't processes, such as "self", convert to 0 and are passed
            // over.
            if (pid.toLongLong() > 0 && statusField(pid, "PPid") == found[i].toLatin1())
                found << pid;
        }
    }
    // Drops the root, whose memory sample() counts separately.
    return found.mid(1);
}

Sample sample()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    Sample s;
    s.playerKb = rssKb(self);
    s.fds = int(QDir(QStringLiteral("/proc/self/fd"))
                    .entryList(QDir::NoDotAndDotDot | QDir::System)
                    .size());
    s.threads = statusField(self, "Threads").toInt();
    for (const QString &child : descendants(self)) {
        s.renderersKb += rssKb(child);
        ++s.renderers;
    }
    return s;
}

// Growth relative to the first value: 200 to 210 gives 5.0, and a fall gives a negative figure. A
// first value of 0 gives 0 instead of dividing by zero.
double percent(qint64 before, qint64 after)
{
    return before ? 100.0 * double(after - before) / double(before) : 0.0;
}

} // namespace

int main(int argc, char *argv[])
{
    WebEngineSetup::prepare();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvaplay"));
    CountingPrompts prompts;
    Prompts::install(&prompts);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s project [changes] [pairs]\n", qPrintable(args[0]));
        return 2;
    }
    const int changes = args.value(2, QStringLiteral("2000")).toInt();
    const int pairs = args.value(3, QStringLiteral("200")).toInt();
    InstanceLock lock(QStringLiteral("OrvaplaySoak"));
    if (Module1::StartPlayer({args[1]}, lock) == Module1::Start::Ended)
        return 1;
    frmMain *form = Forms::main();
    // Events must be handled here, or the phase could not move on; the wait has no time limit.
    while (form->AnimPhase != 2)
        DoEvents();

    int speechErrors = 0, mediaErrors = 0, rendererLosses = 0;
    QObject::connect(&Voice(), &SpeechControl::errorOccurred, &app, [&] { ++speechErrors; });
    QObject::connect(form->MP->engine(), &MediaEngine::failed, &app, [&] { ++mediaErrors; });
    AgentWindow::get()->show();
    form->ComAutoRead->setChecked(true);

    Sample early;
    bool forward = true;
    QWebEnginePage *watched = nullptr;
    for (int i = 1; i <= changes; ++i) {
        // Walks the list to and fro: with five pages, row 4 turns it back and row 0 turns it
        // forward again.
        const int row = form->List1->currentRow();
        if (forward && row >= form->List1->count() - 1)
            forward = false;
        else if (!forward && row <= 0)
            forward = true;
        // Page changes as the buttons make them; each waits and then reads.
        // The view may have replaced a page that stopped answering.
        if (form->WB->page() != watched) {
            // Connecting only when the pointer differs keeps one loss from being counted several
            // times.
            watched = form->WB->page();
            QObject::connect(
                watched, &QWebEnginePage::renderProcessTerminated, &app, [&] { ++rendererLosses; });
        }
        forward ? form->ComNext_Click() : form->ComBack_Click();
        if (i == 100)
            early = sample();
        if (i % 250 == 0)
            std::fprintf(stderr, "%d changes\n", i);
    }
    // The waits alone make 200 pairs last at least 20 seconds.
    for (int i = 0; i < pairs; ++i) {
        form->ComStop_Click();
        WaitSeconds(0.05);
        form->ComResume_Click();
        WaitSeconds(0.05);
    }
    const Sample end = sample();

    std::printf("%-28s %12s %12s %9s\n", "", "after 100", "at the end", "change");
    std::printf("%-28s %12lld %12lld %8.1f%%\n", "player resident (kB)", early.playerKb,
        end.playerKb, percent(early.playerKb, end.playerKb));
    std::printf("%-28s %12lld %12lld %8.1f%%\n", "renderers resident (kB)", early.renderersKb,
        end.renderersKb, percent(early.renderersKb, end.renderersKb));
    std::printf("%-28s %12lld %12lld %8.1f%%\n", "player + renderers (kB)",
        early.playerKb + early.renderersKb, end.playerKb + end.renderersKb,
        percent(early.playerKb + early.renderersKb, end.playerKb + end.renderersKb));
    std::printf("%-28s %12d %12d %8.1f%%\n", "open file descriptors", early.fds, end.fds,
        percent(early.fds, end.fds));
    std::printf("%-28s %12d %12d %8.1f%%\n", "threads", early.threads, end.threads,
        percent(early.threads, end.threads));
    std::printf("%-28s %12d %12d\n", "engine processes", early.renderers, end.renderers);
    std::printf("speech errors %d, media errors %d, renderer losses %d, messages %d\n",
        speechErrors, mediaErrors, rendererLosses, prompts.messages);
    std::fflush(stdout);

    // Memory is judged as one sum, so memory moving between player and renderers doesn't fail the
    // run. Shrinking counts like growing: 200000 to 215000 kB is 7.5% and passes, while 220000 is
    // exactly 10% and fails.
    const bool steady
        = qAbs(percent(early.playerKb + early.renderersKb, end.playerKb + end.renderersKb)) < 10
        && qAbs(percent(early.fds, end.fds)) < 10 && qAbs(percent(early.threads, end.threads)) < 10;
    const bool clean
        = speechErrors == 0 && mediaErrors == 0 && rendererLosses == 0 && prompts.messages == 0;
    // 3 sets a failed measurement apart from a failed start (1) and wrong usage (2).
    int status = steady && clean ? 0 : 3;
    // Set before the exit click is queued, so that the program ends with this status.
    Module1::setEndProgramForTesting([status] { QCoreApplication::exit(status); });
    // From inside the event loop, so that the end can leave it.
    QTimer::singleShot(0, form, &frmMain::ComExit_Click);
    return app.exec();
}

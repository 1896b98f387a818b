// Measures read-along in the player's page view against its goals:
//  1. how far the mark of each word trails the moment the sound output reports
//     that word heard, over a 2,000-word page: median and 95th percentile
//     (goal: under 50 ms at the 95th percentile), and that every word marked
//     is the word spoken;
//     The same reading measures how far each frame of the agent's mouth trails
//     the sound it shows: the moment heard when the frame has gone to the
//     screen less the moment its shape was taken for (goal: under 20 ms at the
//     95th percentile);
//  2. CPU time while speaking with read-along on against off, this process and
//     the page view's own processes together (goal <= 1.5x).
// It drives the player itself, with its agent on screen, as a presenter would.
#include "AgentWindow.h"
#include "CountingPrompts.h"
#include "DataFolder.h"
#include "FrmAgent.h"
#include "PageView.h"
#include "PlayerDriving.h"
#include "ProjectDocument.h"
#include "SpeechControl.h"
#include "WebEngineSetup.h"
#include "player/Forms.h"
#include "player/Module1.h"
#include "player/ReadAlong.h"
#include "player/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int PageWords = 2000;
constexpr qint64 CpuStretchMs = 30000;

// A page of the kind presentations have: headings, paragraphs with nested
// inline elements and links, lists and a table.
QString pageHtml()
{
    const QStringList sentences {
        "The <b>water cycle</b> is the journey water takes between the sea, the air and the land.",
        "When the sun warms the sea, water turns into an <i>invisible <b>gas</b></i> called "
        "vapour.",
        "Follow <a href=\"clouds.htm\">the clouds</a> as they drift over the hills and mountains.",
        "Tiny drops join up until they are too heavy to float, and then they fall as rain.",
        "Rivers carry the rain back to the sea &amp; the journey starts all over again.",
        "Plants give off water from their leaves, which is called <em>transpiration</em>.",
    };
    QString body;
    int words = 0;
    int n = 0;
    while (words < PageWords) {
        if (n % 12 == 0)
            body += QStringLiteral("<h2>Part %1 of the journey</h2>\n").arg(n / 12 + 1);
        if (n % 12 == 6) {
            body += "<ul><li>Evaporation lifts the water.</li><li>Condensation makes "
                    "clouds.</li><li>Precipitation brings it down.</li></ul>\n"
                    "<table><tr><th>Step</th><th>Where</th></tr><tr><td>Collection</td>"
                    "<td>in lakes and seas.</td></tr></table>\n";
            words += 20;
        }
        QString p;
        for (int k = 0; k < 3; ++k) {
            const QString s = sentences[(n * 3 + k) % sentences.size()];
            p += s + QLatin1Char(' ');
            words += int(QString(s).remove(QRegularExpression("<[^>]*>")).split(' ').size());
        }
        body += "<p>" + p + "</p>\n";
        ++n;
    }
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body { font: 18px/1.6 "
           "'DejaVu Sans', sans-serif; max-width: 46em; margin: 2em auto; }</style></head><body>"
        + body + "</body></html>";
}

// A project of one page, the long one, read by the agent the player ships.
QString writeProject(const QString &folder)
{
    ProjectDocument project;
    project.title = QStringLiteral("The journey of water");
    project.titleColour = 0xFFFFFF;
    project.backgroundColour = 0x603010;
    project.agentFile = QStringLiteral("Orvi.Agent");
    project.voice = QStringLiteral("1");
    project.speed = 175;
    project.pages = {{QStringLiteral("The journey"), QStringLiteral("journey.htm")}};
    const QString path = QDir(folder).filePath(QStringLiteral("Journey.Ovd"));
    QDir().mkpath(DataFolder::forProject(path));
    QFile page(DataFolder::forProject(path) + QStringLiteral("journey.htm"));
    if (!project.write(path) || !page.open(QIODevice::WriteOnly)
        || page.write(pageHtml().toUtf8()) <= 0)
        return QString();
    return path;
}

// Notes, for each frame the mouth draws while speaking, how far behind the
// sound it is once the window has sent it to the screen: after the event that
// paints it, which also flushes the window.
class MouthFrames : public QObject
{
public:
    std::vector<double> lags;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QPointer<SpeechControl> mouth = static_cast<SpeechControl *>(watched);
        const qint64 shapeMs = mouth->mouthShapeMs();
        if (event->type() != QEvent::Paint || !mouth->isSpeaking() || shapeMs < 0)
            return false;
        QTimer::singleShot(0, this, [this, mouth, shapeMs] {
            if (mouth && mouth->isSpeaking())
                lags.push_back(double(mouth->heardMs() - shapeMs));
        });
        return false;
    }
};

} // namespace

using namespace PlayerDriving;

int main(int argc, char *argv[])
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    WebEngineSetup::prepare();
    QApplication app(argc, argv);
    // The setting read and written here is a test copy, not the user's.
    QStandardPaths::setTestModeEnabled(true);

    CountingPrompts prompts;
    Prompts::install(&prompts);
    QTemporaryDir dir;
    if (!startPlayer(writeProject(dir.path())))
        return 1;
    frmMain *form = Forms::main();
    std::printf("output: %s\n", Voice().playsOnSoundDevice() ? "sound device" : "silent clock");
    ReadAlong *readAlong = form->readAlong;
    readAlong->setOn(true);
    form->List1->setCurrentRow(0);
    // The list hands the page change on once it is done with the row.
    waitFor([form] { return form->WB->url().fileName() == QLatin1String("journey.htm"); }, 20000);
    const QString text = form->WB->plainText();
    const int words = int(text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size());
    if (words < PageWords) {
        std::fprintf(stderr, "the page gave %d words\n", words);
        return 1;
    }

    // Either part alone on request: readalong_bench lag, readalong_bench cpu.
    const QStringList parts = app.arguments().mid(1);
    const bool lagPart = parts.isEmpty() || parts.contains(QStringLiteral("lag"));
    const bool cpuPart = parts.isEmpty() || parts.contains(QStringLiteral("cpu"));

    // 1. The whole page at the fastest speed: the most marks a second.
    std::vector<double> lags;
    int wrong = 0;
    QStringList wrongWords;
    QObject::connect(
        readAlong, &ReadAlong::marked, &app, [&](const HeardWord &heard, const QString &pageWord) {
            lags.push_back(double(Voice().heardMs() - heard.ms));
            const QString spoken = text.mid(heard.start, heard.length);
            if (pageWord != spoken) {
                ++wrong;
                if (wrongWords.size() < 5)
                    wrongWords << spoken + " / " + pageWord;
            }
        });
    MouthFrames mouth;
    Voice().installEventFilter(&mouth);
    Voice().setSpeed(450);
    const double start = nowMs();
    if (lagPart) {
        form->ComTalke_Click();
        waitFor([] { return !Voice().isSpeaking(); }, 15 * 60 * 1000);
        const double seconds = (nowMs() - start) / 1000;
        std::printf("\n%d words read in %.0f s at %d words a minute; %zu marks\n", words, seconds,
            Voice().speed(), lags.size());
        const double median = percentile(lags, 0.5), p95 = percentile(lags, 0.95);
        std::printf("mark behind the word heard: median %.1f ms, 95th percentile %.1f ms, "
                    "largest %.1f ms\n",
            median, p95, percentile(lags, 1.0));
        if (!wrongWords.isEmpty())
            std::printf("spoken / marked: %s\n", qPrintable(wrongWords.join("; ")));
        verdict("1. lag at the 95th percentile", p95, "ms", "< 50", p95 < 50);
        verdict("   words marked that were not the word spoken", wrong, "", "0", wrong == 0);
        const double mouthP95 = percentile(mouth.lags, 0.95);
        std::printf("mouth behind the sound: %zu frames (%.1f a second), median %.1f ms, "
                    "95th percentile %.1f ms, largest %.1f ms\n",
            mouth.lags.size(), double(mouth.lags.size()) / seconds, percentile(mouth.lags, 0.5),
            mouthP95, percentile(mouth.lags, 1.0));
        verdict("   mouth lag at the 95th percentile", mouthP95, "ms", "< 20", mouthP95 < 20);
    }
    Voice().removeEventFilter(&mouth);
    QObject::disconnect(readAlong, &ReadAlong::marked, nullptr, nullptr);
    if (!cpuPart)
        return 0;

    // 2. The same stretch of speech at the normal speed, marks off and on.
    Voice().setSpeed(175);
    double cpu[2] = {0, 0};
    for (const bool on : {false, true}) {
        readAlong->setOn(on);
        form->ComTalke_Click();
        waitFor([] { return Voice().heardMs() > 0; }, 10000);
        const double cpuStart = familyCpuMs();
        const double wallStart = nowMs();
        waitFor([&] { return nowMs() - wallStart >= CpuStretchMs; }, CpuStretchMs + 1000);
        cpu[on] = familyCpuMs() - cpuStart;
        Voice().reset();
        waitFor([] { return false; }, 500);
    }
    std::printf("\nCPU over %lld s of speech, player and page view processes: off %.0f ms, "
                "on %.0f ms; the marks cost %.1f %% of a core\n",
        CpuStretchMs / 1000, cpu[0], cpu[1], 100.0 * (cpu[1] - cpu[0]) / double(CpuStretchMs));
    const double ratio = cpu[1] / std::max(1.0, cpu[0]);
    verdict("2. CPU with read-along on / off", ratio, "x", "<= 1.5", ratio <= 1.5);
    Module1::setEndProgramForTesting([] { QCoreApplication::exit(0); });
    QTimer::singleShot(0, form, &frmMain::ComExit_Click);
    const int status = app.exec();
    // The page view's pages go before the engine that holds their profile.
    Forms::unloadMain();
    return status;
}

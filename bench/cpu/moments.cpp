// Pictures of the player, as the screen shows them, at fixed moments of its
// agent's reading: the reading is paused at each word named (counting from 0)
// and the screen taken once the page shows that word's mark. The agent keeps
// its neutral face and its eyes at home, so two builds give the same moments.
//   cpu_moments PROJECT PREFIX WORD...    writes PREFIX-WORD.png for each word
#include "AgentWindow.h"
#include "CountingPrompts.h"
#include "HeardWord.h"
#include "PageView.h"
#include "PlayerDriving.h"
#include "RandomSource.h"
#include "SpeechControl.h"
#include "WebEngineSetup.h"
#include "player/Forms.h"
#include "player/ReadAlong.h"
#include "player/ReadAlongSetting.h"
#include "player/frmMain.h"

#include <QApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

using namespace PlayerDriving;

namespace {

// Every tick changes nothing of the face and sends the eyes home.
class StillAgent : public RandomSource
{
public:
    double next() override { return 0.9995; }
};

} // namespace

int main(int argc, char *argv[])
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    WebEngineSetup::prepare();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: cpu_moments PROJECT PREFIX WORD...\n");
        return 2;
    }
    std::vector<int> words;
    for (const QString &w : args.mid(2))
        words.push_back(w.toInt());
    std::sort(words.begin(), words.end());

    CountingPrompts prompts;
    Prompts::install(&prompts);
    StillAgent still;
    RandomSource::setForTesting(&still);
    ReadAlongSetting::setOn(true);
    if (!startPlayer(args[0]))
        return 1;
    frmMain *form = Forms::main();
    // The welcome page is being read; its text as the reading has it.
    const QString text = form->WB->plainText();
    std::vector<qsizetype> starts;
    for (auto it = QRegularExpression(QStringLiteral("\\S+")).globalMatch(text); it.hasNext();)
        starts.push_back(it.next().capturedStart());

    int status = 0;
    for (const int word : words) {
        if (word < 0 || size_t(word) >= starts.size()) {
            std::fprintf(stderr, "the page has %zu words, not %d\n", starts.size(), word + 1);
            return 1;
        }
        // Paused the moment the word is heard, and taken once the page marks it.
        const qsizetype at = starts[size_t(word)];
        HeardWord paused;
        const auto listening
            = QObject::connect(&Voice(), &SpeechControl::heardWordChanged, form, [&] {
                  const HeardWord heard = Voice().heardWord();
                  if (!paused.isValid() && heard.isValid() && heard.start >= at) {
                      paused = heard;
                      form->ComStop_Click();
                  }
              });
        bool marked = false;
        const auto marking = QObject::connect(form->readAlong, &ReadAlong::marked, form,
            [&](const HeardWord &heard, const QString &) { marked |= heard.samePlace(paused); });
        const bool shown = waitFor([&] { return marked; }, 120000);
        QObject::disconnect(listening);
        QObject::disconnect(marking);
        // The page scrolls smoothly to a new sentence: taken once two looks agree.
        QImage before;
        QImage now = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        for (int look = 0; look < 20 && now != before; ++look) {
            waitFor([] { return false; }, 300);
            before = now;
            now = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        }
        const QString file = QStringLiteral("%1-%2.png").arg(args[1]).arg(word);
        if (!shown || !now.save(file)) {
            std::fprintf(stderr, "word %d: %s\n", word, shown ? "not written" : "never marked");
            status = 1;
        } else {
            std::printf("%s: \"%s\"\n", qPrintable(file),
                qPrintable(text.mid(paused.start, paused.length)));
        }
        form->ComResume_Click();
    }
    Voice().reset();
    Forms::unloadMain();
    return status;
}

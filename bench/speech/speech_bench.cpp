// Measures the speech control against its goals:
//  1. speak() to the first samples handed to the sound sink, one sentence, against the
//     time `espeak-ng --stdout` takes to write its first bytes for it (goal <= 1.0x);
//  2. the same for a 5,000-word text against the one sentence (goal <= 1.5x);
//  3. CPU time per second of speech while speaking, mouth drawn (goal < 5% of a core);
//  4. as heard: from speak() to the first sound reaching the sound server (read from the
//     sink's monitor), one sentence and the 5,000 words, against the espeak-ng command
//     playing the same text from its start to its first sound there (goal <= 1.0x each);
//  5. how far the mouth runs ahead of the sound reaching the server (information).
#include "MonitorListener.h"
#include "SpeechControl.h"
#include "SpeechPlayer.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const char *const Sentence
    = "Welcome to our science project about the planets of the solar system.";
constexpr int Rounds = 25;
// Each heard round waits for a quiet sink and starts a process: fewer of them.
constexpr int HeardRounds = 9;

QString longText()
{
    const QStringList paragraph {QString::fromUtf8(Sentence),
        "Mercury is the smallest planet and the closest one to the sun.",
        "Venus is covered by thick clouds that trap the heat of the sun.",
        "Our own planet is the only one known to carry life, oceans and forests.",
        "Mars is red because its dust holds a great deal of iron oxide.",
        "Jupiter is so large that all the other planets would fit inside it.",
        "Saturn has bright rings made of ice and rock, spread wide but very thin.",
        "Uranus and Neptune are cold giants far away, with storms and strong winds."};
    QStringList words;
    while (words.size() < 5000)
        words += paragraph.join(' ').split(' ');
    return words.mid(0, 5000).join(' ') + '.';
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double nowMs()
{
    return MonitorListener::nowMs();
}

double cpuMs()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
        + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// From starting `espeak-ng --stdout SENTENCE` to its first bytes on the pipe.
double espeakFirstBytesMs()
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {const_cast<char *>("espeak-ng"), const_cast<char *>("--stdout"),
        const_cast<char *>(Sentence), nullptr};
    const double start = nowMs();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double first = -1;
    if (spawned == 0) {
        char buffer[4096];
        pollfd p {out[0], POLLIN, 0};
        if (poll(&p, 1, 10000) > 0 && read(out[0], buffer, sizeof buffer) > 0)
            first = nowMs() - start;
        while (read(out[0], buffer, sizeof buffer) > 0) { }
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return first;
}

// From speak() to the first samples handed to the output.
double controlFirstAudioMs(SpeechControl &control, const QString &text)
{
    control.reset();
    const double start = nowMs();
    control.speak(text);
    while (control.audioBytesWritten() == 0 && nowMs() - start < 10000)
        QCoreApplication::processEvents();
    const double first = nowMs() - start;
    control.reset();
    return first;
}

// Waits, events running, until the condition holds or the time is up.
template<typename Condition>
bool waitFor(Condition done, double timeoutMs)
{
    const double start = nowMs();
    while (!done()) {
        if (nowMs() - start > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Each measure starts from a quiet sink, so nothing of the last round is heard.
bool quiet(const MonitorListener &listener)
{
    return waitFor([&] { return listener.silentForMs() > 300; }, 10000);
}

// From starting `espeak-ng TEXT`, which plays through the sound server, to its first sound there.
double espeakFirstHeardMs(MonitorListener &listener, const QString &text)
{
    if (!quiet(listener))
        return -1;
    const QByteArray utf8 = text.toUtf8();
    char *argv[] = {const_cast<char *>("espeak-ng"), const_cast<char *>(utf8.constData()), nullptr};
    const double start = nowMs();
    listener.arm(start);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv, environ) != 0)
        return -1;
    waitFor([&] { return listener.firstSoundMs() >= 0; }, 10000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const double heard = listener.firstSoundMs();
    return heard < 0 ? -1 : heard - start;
}

// From speak(), after the two resets the player makes before each reading, to the
// first sound reaching the server.
double controlFirstHeardMs(MonitorListener &listener, SpeechControl &control, const QString &text)
{
    if (!quiet(listener))
        return -1;
    const double start = nowMs();
    listener.arm(start);
    control.reset();
    control.reset();
    control.speak(text);
    waitFor([&] { return listener.firstSoundMs() >= 0; }, 10000);
    control.reset();
    const double heard = listener.firstSoundMs();
    return heard < 0 ? -1 : heard - start;
}

// The mouth's opening on a grid of GridMs steps, from its log of (time, opening).
constexpr double GridMs = 5;
std::vector<double> onGrid(const std::vector<std::pair<double, double>> &log, double from, int steps,
    bool peak)
{
    std::vector<double> grid(size_t(steps), 0.0);
    double last = 0;
    size_t i = 0;
    for (int step = 0; step < steps; ++step) {
        const double end = from + (step + 1) * GridMs;
        double value = peak ? 0 : last;
        for (; i < log.size() && log[i].first < end; ++i) {
            last = log[i].second;
            value = peak ? std::max(value, last) : last;
        }
        grid[size_t(step)] = value;
    }
    return grid;
}

double correlation(const std::vector<double> &a, const std::vector<double> &b, int shift)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    int n = 0;
    for (int i = std::max(0, -shift); i < int(a.size()) && i + shift < int(b.size()); ++i) {
        const double x = a[size_t(i)], y = b[size_t(i + shift)];
        sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
        ++n;
    }
    if (n < 2)
        return 0;
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

// How far the mouth's opening runs ahead of the loudness reaching the server: the
// shift that lines the two up best. Negative: the mouth comes late.
double mouthLeadMs(MonitorListener &listener, SpeechControl &control, const QString &text)
{
    if (!quiet(listener))
        return 0;
    std::vector<std::pair<double, double>> mouth;
    listener.startLog();
    control.speak(text);
    waitFor(
        [&] {
            mouth.emplace_back(nowMs(), control.mouthShape().open);
            return !control.isSpeaking();
        },
        120000);
    const std::vector<std::pair<double, double>> sound = listener.takeLog();
    const double from = mouth.front().first;
    const int steps = int((mouth.back().first - from) / GridMs);
    const std::vector<double> opening = onGrid(mouth, from, steps, false);
    const std::vector<double> loudness = onGrid(sound, from, steps, true);
    int best = 0;
    for (int shift = -300 / int(GridMs); shift <= 300 / int(GridMs); ++shift) {
        if (correlation(opening, loudness, shift) > correlation(opening, loudness, best))
            best = shift;
    }
    return best * GridMs;
}

void verdict(const char *what, double ratio, double goal)
{
    std::printf("%-46s %6.2fx   goal <= %.1fx   %s\n", what, ratio, goal,
        ratio <= goal ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget face;
    face.resize(320, 220);
    face.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xf4, 0xc7, 0x9c));
    face.setPalette(palette);
    auto *mouth = new SpeechControl(&face);
    mouth->setGeometry(80, 110, 160, 80);
    face.show();

    if (!mouth->errorString().isEmpty()) {
        std::fprintf(stderr, "speech engine: %s\n", qPrintable(mouth->errorString()));
        return 1;
    }
    std::printf("output: %s\n", mouth->playsOnSoundDevice() ? "sound device" : "silent clock");

    const QString sentence = QString::fromUtf8(Sentence);
    const QString page = longText();
    const double cold = controlFirstAudioMs(*mouth, sentence);

    // Each kind in a block of its own after a few unmeasured rounds, so that the
    // espeak-ng processes do not leave the next block running on cold caches.
    std::vector<double> espeak, shortText, longTextMs;
    for (int i = 0; i < Rounds; ++i)
        espeak.push_back(espeakFirstBytesMs());
    for (auto [text, times] : {std::pair {&sentence, &shortText}, std::pair {&page, &longTextMs}}) {
        for (int i = 0; i < 5; ++i)
            controlFirstAudioMs(*mouth, *text);
        for (int i = 0; i < Rounds; ++i)
            times->push_back(controlFirstAudioMs(*mouth, *text));
    }
    const double e = median(espeak), s = median(shortText), l = median(longTextMs);
    std::printf("\nfirst audio, median of %d rounds\n", Rounds);
    std::printf("  espeak-ng --stdout, one sentence   %8.3f ms\n", e);
    std::printf(
        "  speak(), one sentence              %8.3f ms   (first call ever: %.3f ms)\n", s, cold);
    std::printf("  speak(), 5,000 words               %8.3f ms\n", l);
    verdict("1. one sentence: speak() / espeak-ng", s / e, 1.0);
    verdict("2. 5,000 words / one sentence", l / s, 1.5);

    // 3. Speak about twenty seconds of the page with the mouth on screen.
    mouth->reset();
    const double cpuStart = cpuMs();
    const double wallStart = nowMs();
    mouth->speak(page.section('.', 0, 7) + '.');
    QEventLoop untilSilent;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &untilSilent, [&] {
        if (!mouth->isSpeaking() || nowMs() - wallStart > 120000)
            untilSilent.quit();
    });
    watch.start(250);
    untilSilent.exec();
    const double cpu = cpuMs() - cpuStart;
    const double speech = mouth->audioBytesWritten() / (2.0 * mouth->sampleRate());
    const double share = cpu / 1000.0 / speech * 100.0;
    std::printf("\nspeaking with the mouth drawn: %.1f s of speech, %.0f ms of CPU (this process, "
                "all threads)\n",
        speech, cpu);
    std::printf("%-46s %6.2f%%   goal < 5%%     %s\n", "3. CPU per second of speech", share,
        share < 5.0 ? "met" : "NOT MET");
    mouth->reset();

    // 4. As heard on the sound server.
    MonitorListener listener;
    if (!listener.isListening()) {
        std::printf("\n4. not measured: the sink's monitor cannot be recorded (%s)\n",
            listener.error().c_str());
        return 0;
    }
    std::printf("\nfirst sound reaching the sound server, median of %d rounds\n", HeardRounds);
    int step = 0;
    for (auto [name, text] : {std::pair {"one sentence", &sentence}, std::pair {"5,000 words", &page}}) {
        std::vector<double> cli, ours;
        for (int i = 0; i < HeardRounds; ++i) {
            cli.push_back(espeakFirstHeardMs(listener, *text));
            ours.push_back(controlFirstHeardMs(listener, *mouth, *text));
        }
        const double c = median(cli), o = median(ours);
        std::printf("  espeak-ng, %-12s  %8.1f ms\n  speak(),   %-12s  %8.1f ms\n", name, c, name, o);
        const QByteArray what = QStringLiteral("4%1. heard, %2: speak() / espeak-ng")
                                    .arg(QChar('a' + step++))
                                    .arg(QString::fromUtf8(name))
                                    .toUtf8();
        verdict(what.constData(), o / c, 1.0);
    }

    // Where the rest goes: a control's first words connect it to the server, and
    // a reading that interrupts another drops the old sound first.
    std::vector<double> fresh, interrupting;
    for (int i = 0; i < HeardRounds; ++i) {
        SpeechControl control;
        fresh.push_back(controlFirstHeardMs(listener, control, sentence));
        listener.arm(nowMs());
        control.speak(page);
        waitFor([&] { return listener.firstSoundMs() >= 0; }, 10000);
        const double start = nowMs();
        control.reset();
        control.reset();
        control.speak(sentence);
        interrupting.push_back(nowMs() - start);
    }
    std::printf("  speak(), one sentence, a new control's first words   %8.1f ms\n", median(fresh));
    std::printf("  reset(), reset(), speak() interrupting a reading    %8.1f ms of the UI thread\n",
        median(interrupting));

    const double lead = mouthLeadMs(listener, *mouth, page.section('.', 0, 3) + '.');
    std::printf("\n5. the mouth runs %.0f ms %s the sound reaching the server (best match; the mouth "
                "moves every %d ms)\n",
        std::abs(lead), lead >= 0 ? "ahead of" : "behind", SpeechPlayer::TickMs);
    return 0;
}

// Measures the speech control against its goals:
//  1. speak() to the first samples handed to the sound sink, one sentence, against the
//     time `espeak-ng --stdout` takes to write its first bytes for it (goal <= 1.0x);
//  2. the same for a 5,000-word text against the one sentence (goal <= 1.5x);
//  3. CPU time per second of speech while speaking, mouth drawn (goal < 5% of a core).
#include "SpeechControl.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <poll.h>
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
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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
    return 0;
}

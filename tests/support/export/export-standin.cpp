// A stand-in for "Orvaplay --export-video OUT PROJECT ..." and
// "Orvaplay --export-web FOLDER PROJECT": it tells on its standard error what
// a real export tells, in the same lines, and ends as OUT's name asks, so a
// test follows a whole run in milliseconds. It writes its arguments to
// "called" and its process id to "pid" beside itself, and goes on past its
// first page only once a file OUT.go exists.
//   OUT holds "fail"      its last word is why it failed; exit 1
//   OUT holds "crash"     it ends on a signal, without a word
//   OUT holds "warn"      a warning before it is made
//   OUT holds "stubborn"  SIGTERM does not stop it
//   else                  made: exit 0
// SIGTERM stops it with the word a real export gives; exit 1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void onTerm(int)
{
    stopAsked = 1;
}

std::string folderOf(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? std::string(path, size_t(slash - path)) : std::string(".");
}

void writeFile(const std::string &path, const std::string &text)
{
    if (FILE *f = std::fopen(path.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

void say(const char *line)
{
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    const std::string out = argv[2];
    const bool web = std::strcmp(argv[1], "--export-web") == 0;
    const auto holds = [&out](const char *word) { return out.find(word) != std::string::npos; };

    std::string called;
    for (int i = 1; i < argc; ++i)
        called += (i > 1 ? " " : "") + std::string(argv[i]);
    const std::string here = folderOf(argv[0]);
    writeFile(here + "/called", called + "\n");
    writeFile(here + "/pid", std::to_string(getpid()) + "\n");

    struct sigaction action = {};
    action.sa_handler = holds("stubborn") ? SIG_IGN : onTerm;
    sigaction(SIGTERM, &action, nullptr);

    say("welcome page, 0 %");
    // One line in two writes, as a pipe may carry it.
    std::fputs("page 1 of 2", stderr);
    std::fflush(stderr);
    usleep(30000);
    say(", 40 %");
    while (access((out + ".go").c_str(), F_OK) != 0) {
        if (stopAsked) {
            say("orvaplay: The export was cancelled.");
            return 1;
        }
        usleep(20000);
    }
    if (holds("crash"))
        std::abort();
    if (holds("fail")) {
        say("orvaplay: The page \"River\" cannot be shown.");
        return 1;
    }
    if (holds("warn"))
        say("orvaplay: The music \"tune.mid\" plays in no browser: the page has none.");
    say("page 2 of 2, 100 %");
    if (web) {
        std::fprintf(stderr, "The show is in %s/index.html\n", out.c_str());
    } else {
        std::fprintf(stderr, "Its captions are in \"%s.vtt\".\n", out.c_str());
        std::fprintf(stderr, "The video \"%s\" is made, 0:12 long.\n", out.c_str());
    }
    return 0;
}

"""Peak memory of the exporters. Called by run.sh inside bench/run's session.

Each export is watched every 0.2 s: the peak resident memory of Orvaplay
itself (what /usr/bin/time -v reports) and of Orvaplay with the page engine's
helper processes (proportional shares, so libraries they share count once).
The goals hold for the first figure; the second is printed beside it.

Shows: the demo's five pages with its start video and music, the same
pages ten times over (fifty pages), and with music of 1 GB; a single plain-text page of 200 KB and
one of 5 MB, read by the demo's agent over its music. An export that would
outlast LIMIT seconds (a 5 MB page is days of speech) is stopped with Ctrl+C
at that time: its peak so far is measured, when its first progress came, and
how long it took to stop. The case "whole" runs the 5 MB page to a web page
to its end, about an hour, for the end of a page is where its timeline is
written into the show's script."""
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "video"))
from export import records, text, text_of  # noqa: E402  (the project file's records)

build = os.environ["ORVANTA_BUILD_DIR"]
player = os.path.join(build, "app", "Orvaplay")
demo = os.path.join(build, "app", "demo", "The Water Cycle.Ovd")
LIMIT = float(os.environ.get("LIMIT", "150"))
VIDEO_GOAL = 700
GROWTH_GOAL = 1.15
TEXT_WEB_GOAL = 600
TEXT_VIDEO_GOAL = 800
DEMO_WEB_GOAL = 400
FIRST_PROGRESS_GOAL = 60
STOP_GOAL = 2.0


def write_show(folder, name, pages, start_video=True):
    """The demo's records and data with its pages given as (title, file) pairs."""
    recs = records(demo)
    out = bytearray(b"".join(r.ljust(128, b"\0") for r in recs[:13]))
    if not start_video:
        out[3 * 128:4 * 128] = text(b"").ljust(128, b"\0")
    out += bytes(7 * 128)
    for title, page in pages:
        out += text(title).ljust(128, b"\0") + text(page).ljust(128, b"\0")
    project = os.path.join(folder, name + ".Ovd")
    with open(project, "wb") as f:
        f.write(out)
    shutil.copytree(demo[:-4] + "_Data", os.path.join(folder, name + "_Data"))
    return project


def demo_pages():
    recs = records(demo)
    return [(text_of(recs[i]), text_of(recs[i + 1])) for i in range(20, len(recs) - 1, 2)
            if text_of(recs[i + 1])]


WORDS = ("water rain cloud river ocean sun warm cold air vapour drop sky mountain valley "
         "snow ice lake stream sea wind grows falls rises carries forms becomes "
         "the a every some many small large bright grey slowly quickly again").split()


def prose(size):
    """Sentences of ordinary words, in paragraphs, about size bytes."""
    rng = random.Random(7)
    out, length = [], 0
    while length < size:
        sentence = " ".join(rng.choice(WORDS) for _ in range(rng.randint(6, 18)))
        sentence = sentence[0].upper() + sentence[1:] + ". "
        if rng.random() < 0.15:
            sentence += "\n\n"
        out.append(sentence)
        length += len(sentence)
    return "".join(out)


def text_show(folder, name, size):
    project = write_show(folder, name, [(b"The book", b"book.txt")], start_video=False)
    with open(os.path.join(folder, name + "_Data", "book.txt"), "w") as f:
        f.write(prose(size))
    return project


def long_music(path, size):
    """A WAV file of silence, size bytes of it, which takes no room on the disk."""
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + size) + b"WAVEfmt "
                + struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16)
                + b"data" + struct.pack("<I", size))
        f.truncate(44 + size)


def children():
    kids = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            kids.setdefault(ppid, []).append(int(pid))
        except (OSError, IndexError, ValueError):
            pass
    return kids


def tree(pid):
    kids, out, todo = children(), [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo += kids.get(p, [])
    return out


def kb(path, field):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(field):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def export(arguments, limit=None):
    """Runs one export: its peak memory (MB, own and with helpers), the
    seconds to its first progress line, whether it finished, the seconds it
    took to stop after Ctrl+C (None when it ended by itself) and in all."""
    err = tempfile.TemporaryFile()
    child = subprocess.Popen([player] + arguments, stderr=err, stdout=subprocess.DEVNULL)
    start = time.monotonic()
    own = total = 0
    first = None
    stop_taken = None
    while child.poll() is None:
        pids = tree(child.pid)
        total = max(total, sum(kb("/proc/%d/smaps_rollup" % p, "Pss:") for p in pids))
        own = max(own, kb("/proc/%d/status" % child.pid, "VmHWM:"))
        if first is None:
            err.seek(0)
            if re.search(rb"\d+ ?%", err.read()):
                first = time.monotonic() - start
        if limit and time.monotonic() - start > limit and stop_taken is None:
            asked = time.monotonic()
            child.send_signal(signal.SIGINT)
            try:
                child.wait(30)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
            stop_taken = time.monotonic() - asked
            break
        time.sleep(0.2)
    err.seek(0)
    errors = err.read().decode(errors="replace")
    finished = stop_taken is None and child.returncode == 0
    if stop_taken is None and child.returncode != 0:
        sys.exit("export failed:\n" + errors[-2000:])
    if first is None and re.search(r"\d+ ?%", errors):
        first = time.monotonic() - start
    return own / 1024, total / 1024, first, finished, stop_taken, time.monotonic() - start


def verdict(ok):
    return "met" if ok else "NOT MET"


def report(what, goal, result):
    own, total, first, finished, stopped, taken = result
    ok = own <= goal
    line = "%-34s peak %5.0f MB (with helpers %5.0f MB)   goal <= %d MB  %s%s" % (
        what, own, total, goal, verdict(ok), "" if finished else " so far")
    print(line)
    if finished:
        print("    made in %.0f s%s" % (taken, " (%.0f min)" % (taken / 60) if taken >= 120 else ""))
    if not finished:
        ok_first = first is not None and first <= FIRST_PROGRESS_GOAL
        ok_stop = stopped is not None and stopped <= STOP_GOAL
        print("    stopped by Ctrl+C after %.0f s: first progress at %s s (goal <= %d s) %s; "
              "ended %.1f s after Ctrl+C (goal <= %.0f s) %s"
              % (LIMIT, "%.1f" % first if first is not None else "never", FIRST_PROGRESS_GOAL,
                 verdict(ok_first), stopped or 0, STOP_GOAL, verdict(ok_stop)))
        ok = ok and ok_first and ok_stop
        print("    its end was not reached, so its peak there is not measured%s"
              % (": CASES=whole bench/run memory runs it to its end (about an hour)"
                 if "5 MB" in what and "web" in what else ""))
    sys.stdout.flush()
    return ok


def main():
    only = sys.argv[1:]
    status = 0

    def wanted(case):
        # The whole 5 MB page takes an hour: only when asked for.
        return case in only or (not only and case != "whole")

    with tempfile.TemporaryDirectory() as folder:
        if wanted("video"):
            five = write_show(folder, "Five", demo_pages())
            fifty = write_show(folder, "Fifty", demo_pages() * 10)
            r5 = export(["--export-video", os.path.join(folder, "five.webm"), five,
                         "--size", "1920x1080"])
            ok = report("video 1920x1080, 5 pages", VIDEO_GOAL, r5)
            r50 = export(["--export-video", os.path.join(folder, "fifty.webm"), fifty,
                          "--size", "1920x1080"])
            ok = report("video 1920x1080, 50 pages", VIDEO_GOAL, r50) and ok
            growth = r50[0] / r5[0]
            ok_growth = growth <= GROWTH_GOAL
            print("    50 pages against 5: %.2f x   goal <= %.2f x  %s"
                  % (growth, GROWTH_GOAL, verdict(ok_growth)))
            big = write_show(folder, "BigMusic", demo_pages())
            long_music(os.path.join(folder, "BigMusic_Data", "music.wav"), 1 << 30)
            ok = report("video 1920x1080, 1 GB of music", VIDEO_GOAL,
                        export(["--export-video", os.path.join(folder, "big.webm"), big,
                                "--size", "1920x1080"])) and ok
            status |= not (ok and ok_growth)
        if wanted("text"):
            for size, label in ((200 * 1024, "200 KB"), (5 * 1024 * 1024, "5 MB")):
                show = text_show(folder, "Text" + label.replace(" ", ""), size)
                web = export(["--export-web", os.path.join(folder, "web" + label[:-3]), show],
                             limit=LIMIT)
                status |= not report("text page of %s to a web page" % label, TEXT_WEB_GOAL, web)
                video = export(["--export-video", os.path.join(folder, "t%s.webm" % label[:-3]),
                                show], limit=LIMIT)
                status |= not report("text page of %s to a video" % label, TEXT_VIDEO_GOAL,
                                     video)
        if wanted("whole"):
            show = text_show(folder, "Whole", 5 * 1024 * 1024)
            status |= not report("text page of 5 MB to a web page, whole", TEXT_WEB_GOAL,
                                 export(["--export-web", os.path.join(folder, "whole"), show]))
        if wanted("web"):
            status |= not report("demo to a web page", DEMO_WEB_GOAL,
                                 export(["--export-web", os.path.join(folder, "demo-web"), demo]))
    return status


if __name__ == "__main__":
    sys.exit(main())

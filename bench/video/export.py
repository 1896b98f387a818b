"""orvaplay --export-video, timed. Called by run.sh inside bench/run's session.

The demo, "The Water Cycle", is the five-page show: a start video, music and
five pages read by Orvi. For the growth, the demo's pages make a show of five
and one of ten (the five twice), both without the start video, so only the
pages differ. The demo is also made pinned to the processors CPUS, in turn
with bench_bare_encoder making as many frames of one still picture of the
show's window with its music, through the same format and encoder: the
export's time against its encoder's own."""
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

build = os.environ["ORVANTA_BUILD_DIR"]
player = os.path.join(build, "app", "Orvaplay")
bare_encoder = os.path.join(build, "app", "bench_bare_encoder")
demo = os.path.join(build, "app", "demo", "The Water Cycle.Ovd")
runs = int(os.environ.get("RUNS", "1"))
# The export against its encoder alone: both on the same processors, in
# turn, the median of the pairs' ratios.
CPUS = os.environ.get("CPUS", "0-5")
PAIRS = int(os.environ.get("PAIRS", "3"))
RATIO_GOAL = 0.5
ENCODER_GOAL = 1.5
SMALL_GOAL = 0.4  # a small video against a standard one: about a third
GROWTH_GOAL = 2.2  # ten pages against five: linear is 2


def pinned(command):
    return ["taskset", "-c", CPUS] + command


def export(out, project, size="1280x720", quality="standard", pin=False):
    """Seconds taken, the video's seconds and the peak memory (MB) of one export."""
    command = [player, "--export-video", out, project, "--size", size, "--quality", quality]
    start = time.monotonic()
    child = subprocess.Popen(pinned(command) if pin else command,
                             stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    errors = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    taken = time.monotonic() - start
    made = re.search(r"is made, (?:(\d+):)?(\d+):(\d\d) long", errors)
    if child.returncode != 0 or not made:
        sys.exit("export failed:\n" + errors[-2000:])
    hours, minutes, seconds = (int(g or 0) for g in made.groups())
    return taken, hours * 3600 + minutes * 60 + seconds, usage.ru_maxrss / 1024


def records(path):
    data = open(path, "rb").read()
    return [data[i:i + 128] for i in range(0, len(data), 128)]


def text_of(record):
    kind, length = struct.unpack_from("<HH", record)
    return record[4:4 + length] if kind == 8 else b""


def text(b):
    return struct.pack("<HH", 8, len(b)) + b


def show_of(pages_times, folder, name):
    """The demo's records with its pages repeated, no start video, beside a copy of its data."""
    recs = records(demo)
    pages = [(text_of(recs[i]), text_of(recs[i + 1])) for i in range(20, len(recs) - 1, 2)]
    out = bytearray(b"".join(r.ljust(128, b"\0") for r in recs[:13]))
    out[3 * 128:4 * 128] = text(b"").ljust(128, b"\0")  # record 4: no start video
    out += bytes(7 * 128)
    for _ in range(pages_times):
        for title, page in pages:
            out += text(title).ljust(128, b"\0") + text(page).ljust(128, b"\0")
    project = os.path.join(folder, name + ".Ovd")
    with open(project, "wb") as f:
        f.write(out)
    shutil.copytree(demo[:-4] + "_Data", os.path.join(folder, name + "_Data"))
    return project, len(pages) * pages_times


def video_frames(path):
    """How many pictures the video holds, read from its container without decoding."""
    demuxer, stream = (("matroskademux", "video/x-vp9") if path.endswith(".webm")
                       else ("qtdemux", "video/x-h264"))
    sums = subprocess.run(["gst-launch-1.0", "-q", "filesrc", "location=" + path, "!", demuxer,
                           "!", stream, "!", "checksumsink"],
                          check=True, capture_output=True, text=True).stdout
    return len(sums.splitlines())


def bare(out, frames, size="1280x720"):
    """Seconds the encoder alone takes for that many frames of the demo's still window."""
    start = time.monotonic()
    done = subprocess.run(pinned([bare_encoder, out, demo, str(frames), size]),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    taken = time.monotonic() - start
    if done.returncode != 0:
        sys.exit("the bare encoder failed:\n" + done.stderr[-2000:])
    if video_frames(out) != frames:
        sys.exit("the bare encoder made %d frames, not %d" % (video_frames(out), frames))
    return taken


def against_encoder(folder, kind):
    """The export's time against its encoder's own, for the same frames, pair by pair."""
    out = os.path.join(folder, "pinned." + kind)
    alone = os.path.join(folder, "bare." + kind)
    pairs = []
    for _ in range(PAIRS):
        taken = export(out, demo, pin=True)[0]
        frames = video_frames(out)
        pairs.append((taken, bare(alone, frames), frames))
    taken = statistics.median(p[0] for p in pairs)
    encoder = statistics.median(p[1] for p in pairs)
    ratio = statistics.median(p[0] / p[1] for p in pairs)
    ok = ratio <= ENCODER_GOAL
    print("demo to %-4s on processors %s: %5.1f s, the encoder alone %5.1f s for the same "
          "%d frames = %.2f x   goal <= %.1f x  %s"
          % (kind.upper(), CPUS, taken, encoder, pairs[0][2], ratio, ENCODER_GOAL,
             "met" if ok else "NOT MET"))
    return ok


def median_of(runs_of):
    return tuple(statistics.median(r[i] for r in runs_of) for i in range(3))


def main():
    status = 0
    with tempfile.TemporaryDirectory() as folder:
        for kind in ("webm", "mp4"):
            out = os.path.join(folder, "demo." + kind)
            taken, length, peak = median_of([export(out, demo) for _ in range(runs)])
            ratio = taken / length
            ok = ratio <= RATIO_GOAL
            status |= not ok
            print("demo to %-4s 1280x720: %5.1f s for a %5.1f s video = %.2f x   goal <= %.1f x  %s"
                  % (kind.upper(), taken, length, ratio, RATIO_GOAL, "met" if ok else "NOT MET"))
            print("    peak memory %.0f MB, file %.1f MB" % (peak, os.path.getsize(out) / 1e6))
            small = os.path.join(folder, "small." + kind)
            export(small, demo, quality="small")
            share = os.path.getsize(small) / os.path.getsize(out)
            ok = share <= SMALL_GOAL
            status |= not ok
            print("    --quality small: file %.1f MB = %.2f x standard   goal <= %.1f x  %s"
                  % (os.path.getsize(small) / 1e6, share, SMALL_GOAL, "met" if ok else "NOT MET"))
            status |= not against_encoder(folder, kind)
        five, n5 = show_of(1, folder, "Five")
        ten, n10 = show_of(2, folder, "Ten")
        t5, l5, _ = median_of([export(os.path.join(folder, "five.webm"), five) for _ in range(runs)])
        t10, l10, _ = median_of([export(os.path.join(folder, "ten.webm"), ten) for _ in range(runs)])
        growth = t10 / t5
        ok = growth <= GROWTH_GOAL
        status |= not ok
        print("%d pages: %5.1f s (%5.1f s video); %d pages: %5.1f s (%5.1f s video)"
              % (n5, t5, l5, n10, t10, l10))
        print("ten pages against five: %.2f x   goal <= %.1f x (linear: 2)  %s"
              % (growth, GROWTH_GOAL, "met" if ok else "NOT MET"))
    return status


if __name__ == "__main__":
    sys.exit(main())

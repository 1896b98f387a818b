"""The player's CPU as a user's machine meets it: Orvaplay maximised by a window
manager on an X display of 1280x800 and of 1920x1080 whose OpenGL is software
only (Mesa's llvmpipe, as on a machine without a GPU), its agent reading a page
of 300 words aloud, standing idle with and without its music, and running a
kiosk show. Each figure is the CPU time of the player's process and of its page
processes (QtWebEngineProcess) over a window of 10 s, as a share of one core;
the median of RUNS runs (3). Called by run.sh inside bench/run's sound session.

    cpu.py                    every case at both sizes
    cpu.py reading idle       only the cases named
    SIZES=1280x800 cpu.py     one size
    cpu.py moments PREFIX     pictures of the reading paused at fixed words,
                              PREFIX-<size>-<word>.png, to compare two builds
"""
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

build = os.environ["ORVANTA_BUILD_DIR"]
app = os.path.join(build, "app")
player = os.path.join(app, "Orvaplay")
demo = os.path.join(app, "demo", "The Water Cycle_Data")
runs = int(os.environ.get("RUNS", "3"))
window_s = float(os.environ.get("WINDOW_S", "10"))
sizes = os.environ.get("SIZES", "1280x800 1920x1080").split()
hz = os.sysconf("SC_CLK_TCK")

SENTENCES = [
    "Water is always on the move, from the sea to the sky and back again.",
    "When the sun warms the sea, some of the water turns into vapour and rises.",
    "High above the ground the air is cold, and the vapour becomes tiny drops.",
    "Millions of these drops together make the clouds we see drifting overhead.",
    "When the drops grow too heavy, they fall as rain, snow or hail.",
    "Rivers and streams carry the water back down the hills to the sea.",
    "Some of it soaks into the ground, where plants drink it through their roots.",
    "Plants give water back to the air through their leaves, and the journey goes on.",
]


def page(words):
    """A page like the demo's: a heading and paragraphs, about `words` long."""
    body, n, count = "", 0, 0
    while count < words:
        p = []
        while count < words and len(p) < 3:
            s = SENTENCES[n % len(SENTENCES)]
            n += 1
            p.append(s)
            count += len(s.split())
        body += "<p>%s</p>\n" % " ".join(p)
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body { font: 18px/1.6 "
            "'DejaVu Sans', sans-serif; color: #123; background: #f4f8fc; margin: 1.5em 3em; }"
            "</style></head><body>%s</body></html>" % body)


def text(s):
    b = s.encode("cp1252")
    return struct.pack("<HH", 8, len(b)) + b


def integer(v):
    return struct.pack("<Hi", 3, v)


def write_project(folder, name, welcome_words, agent=True, music=False):
    """A project in the player's record layout, with the demo's picture and music."""
    path = os.path.join(folder, name + ".Ovd")
    data = path[:-4] + "_Data"
    os.makedirs(data)
    for f in ("sky.png", "music.wav", "cycle.htm", "evaporation.htm", "clouds.htm"):
        shutil.copy(os.path.join(demo, f), data)
    for d in ("cycle_files", "clouds_files"):
        if os.path.isdir(os.path.join(demo, d)):
            shutil.copytree(os.path.join(demo, d), os.path.join(data, d))
    with open(os.path.join(data, "welcome.htm"), "w") as f:
        f.write(page(welcome_words))
    recs = {1: text("The Water Cycle"), 2: text("A science project by Class 5B"),
            3: text("welcome.htm"), 4: text(""), 5: text("music.wav" if music else ""),
            6: text("sky.png"), 7: integer(6740479), 8: integer(3810320),
            9: integer(16777215), 10: integer(9722916),
            11: text("Orvi.Agent" if agent else ""), 12: text("1"),
            13: struct.pack("<Hd", 5, 175.0)}
    pages = [("What is the water cycle?", "cycle.htm"), ("Evaporation", "evaporation.htm"),
             ("Clouds and rain", "clouds.htm")]
    for k, (title, file) in enumerate(pages):
        recs[21 + 2 * k] = text(title)
        recs[22 + 2 * k] = text(file)
    out = bytearray(max(recs) * 128)
    for k, v in recs.items():
        out[(k - 1) * 128:(k - 1) * 128 + len(v)] = v
    with open(path, "wb") as f:
        f.write(out)
    return path


# Each case: the welcome page's words, whether the project has its agent and its
# music, whether read-along marks the words, how long after the welcome page's
# reading began the window opens (s), what is to be heard in it, and the
# player's own arguments.
CASES = {
    "reading": dict(words=300, agent=True, music=False, marks=True, settle=3, heard="speech"),
    "reading, marks off": dict(words=300, agent=True, music=False, marks=False, settle=3,
                               heard="speech"),
    "no agent": dict(words=300, agent=False, music=False, marks=True, settle=3, heard="silence"),
    "idle": dict(words=8, agent=True, music=False, marks=True, settle=6, heard="silence"),
    "idle, music": dict(words=8, agent=True, music=True, marks=True, settle=6, heard="sound"),
    "kiosk": dict(words=60, agent=True, music=True, marks=True, settle=3, heard="sound",
                  args=["--kiosk"]),
}
SHORT = {"reading": "reading", "marks-off": "reading, marks off", "no-agent": "no agent",
         "idle": "idle", "music": "idle, music", "kiosk": "kiosk"}


def goal(case, width):
    if case == "reading":
        return 15 if width <= 1280 else 20
    if case in ("idle", "idle, music"):
        return 3
    if case == "kiosk":
        return 20
    return None


class Display:
    """A private X server of one size, with openbox as its window manager."""

    def __init__(self, size):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.name = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.wm = None
        if shutil.which("openbox") and not os.environ.get("NO_WM"):
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                     env=self.env, capture_output=True, text=True).stdout
                if "window id" in out:
                    break
                time.sleep(0.05)

    def close(self):
        for p in (self.wm, self.xvfb):
            if p:
                p.terminate()
                p.wait()


class Listener:
    """Counts the tenths of a second in which the sound server's default sink
    plays something that is not silence."""

    RATE = 8000

    def __init__(self):
        self.loud = self.total = 0
        self.proc = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", "--channels=1", "--rate=%d" % self.RATE,
             "-d", "@DEFAULT_MONITOR@"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.counting = False
        threading.Thread(target=self._listen, daemon=True).start()

    def _listen(self):
        chunk = self.RATE // 10 * 2
        while True:
            data = self.proc.stdout.read(chunk)
            if not data:
                return
            if self.counting:
                samples = memoryview(data).cast("h")
                self.total += 1
                self.loud += max(abs(s) for s in samples) > 200

    def share(self):
        return 100.0 * self.loud / self.total if self.total else 0.0

    def close(self):
        self.proc.kill()
        self.proc.wait()


def session_times(sid):
    """CPU ticks of each process of the session, by pid: (name, ticks)."""
    out = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                s = f.read()
        except OSError:
            continue
        fields = s.rsplit(")", 1)[1].split()
        if int(fields[3]) == sid:
            out[int(entry)] = (s[s.index("(") + 1:s.rindex(")")],
                               int(fields[11]) + int(fields[12]))
    return out


def wait_mark(trace, mark, proc, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and proc.poll() is None:
        try:
            with open(trace) as f:
                if any(line.rstrip("\n").endswith(" " + mark) for line in f):
                    return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def window_size(env):
    out = subprocess.run(["xdotool", "search", "--name", "^Orvanta of", "getwindowgeometry"],
                         env=env, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "Geometry:" in line:
            return line.split()[-1]
    return "?"


def measure(display, project, case):
    """One run: the player's own CPU and its page processes', % of a core."""
    spec = CASES[case]
    work = tempfile.mkdtemp(prefix="orvanta-cpu-run.")
    trace = os.path.join(work, "trace")
    config = os.path.join(work, "config")
    os.makedirs(os.path.join(config, "Orvanta"))
    with open(os.path.join(config, "Orvanta", "Orvaplay.conf"), "w") as f:
        f.write("[ReadAlong]\nMarkWords=%s\n" % ("true" if spec["marks"] else "false"))
    env = dict(display.env, ORVANTA_STARTUP_TRACE=trace, XDG_CONFIG_HOME=config,
               XDG_CACHE_HOME=os.path.join(work, "cache"), LIBGL_ALWAYS_SOFTWARE="1")
    listener = Listener()
    proc = subprocess.Popen([player] + spec.get("args", []) + [project], env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        if not wait_mark(trace, "welcome page spoken", proc, 60):
            return None
        time.sleep(spec["settle"])
        size = window_size(display.env)
        before = session_times(proc.pid)
        listener.counting = True
        start = time.monotonic()
        time.sleep(window_s)
        after = session_times(proc.pid)
        elapsed = time.monotonic() - start
        listener.counting = False
        own = pages = 0.0
        for pid, (name, ticks) in after.items():
            share = 100.0 * (ticks - before.get(pid, (name, 0))[1]) / hz / elapsed
            if pid == proc.pid:
                own += share
            else:
                pages += share
        return dict(own=own, pages=pages, total=own + pages, heard=listener.share(), size=size)
    finally:
        listener.close()
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()
        shutil.rmtree(work, ignore_errors=True)


MOMENT_WORDS = os.environ.get("MOMENT_WORDS", "0 37 150").split()


def moments(prefix):
    """The screen at fixed words of the reading, at each size (cpu_moments)."""
    work = tempfile.mkdtemp(prefix="orvanta-cpu.")
    status = 0
    try:
        project = write_project(work, "Moments", 300)
        for size in sizes:
            display = Display(size)
            try:
                env = dict(display.env, XDG_CACHE_HOME=os.path.join(work, "cache"),
                           LIBGL_ALWAYS_SOFTWARE="1")
                status |= subprocess.run(
                    [os.path.join(app, "cpu_moments"), project, "%s-%s" % (prefix, size)]
                    + MOMENT_WORDS, env=env).returncode
            finally:
                display.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return status


def main():
    if sys.argv[1:2] == ["moments"] and len(sys.argv) == 3:
        return moments(sys.argv[2])
    wanted = [SHORT.get(a, a) for a in sys.argv[1:]] or list(CASES)
    unknown = [w for w in wanted if w not in CASES]
    if unknown:
        sys.exit("unknown case %s; cases: %s" % (", ".join(unknown), ", ".join(SHORT)))
    work = tempfile.mkdtemp(prefix="orvanta-cpu.")
    status = 0
    try:
        projects = {}
        for i, case in enumerate(wanted):
            spec = CASES[case]
            projects[case] = write_project(work, "Show %d" % i, spec["words"], spec["agent"],
                                           spec["music"])
        print("CPU of Orvaplay and its page processes, %% of one core over %.0f s, "
              "median of %d runs" % (window_s, runs))
        for size in sizes:
            display = Display(size)
            totals = {}
            try:
                print("\n%s (%s):" % (size, "openbox" if display.wm else "no window manager"))
                for case in wanted:
                    results = [r for r in (measure(display, projects[case], case)
                                           for _ in range(runs)) if r]
                    if not results:
                        print("  %-20s the player did not start" % case)
                        status = 1
                        continue
                    med = {k: statistics.median(r[k] for r in results)
                           for k in ("own", "pages", "total", "heard")}
                    totals[case] = med["total"]
                    spread = "%.1f-%.1f" % (min(r["total"] for r in results),
                                            max(r["total"] for r in results))
                    line = ("  %-20s %5.1f %%  (player %5.1f, pages %4.1f; runs %s; sound in "
                            "%3.0f %% of the window; window %s)"
                            % (case, med["total"], med["own"], med["pages"], spread,
                               med["heard"], results[0]["size"]))
                    g = goal(case, int(size.split("x")[0]))
                    if g is not None:
                        met = med["total"] <= g
                        line += "  goal <= %d %%: %s" % (g, "met" if met else "NOT MET")
                        status |= 0 if met else 1
                    print(line)
                    expected = CASES[case]["heard"]
                    if (expected == "silence") != (med["heard"] < 5):
                        print("    note: expected %s in the window" % expected)
                if "idle" in totals and "idle, music" in totals:
                    print("  the music adds %.1f %% of a core to standing idle"
                          % (totals["idle, music"] - totals["idle"]))
            finally:
                display.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())

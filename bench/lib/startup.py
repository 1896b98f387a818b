"""Start-up of a program as its user meets it, from launch to a named moment.

A run launches the program with ORVANTA_STARTUP_TRACE pointing at a fresh file,
notes the time just before the launch, and waits until the program writes the
mark it is waited for; then it reads the peak resident memory of each of the
program's processes and ends them all. Every mark's time counts from the launch
(CLOCK_MONOTONIC, the clock the programs write), so each figure comes with its
parts. Runs of two programs alternate, A B A B ..., and ratios are taken pair
by pair, so a comparison holds when the machine's speed drifts.
"""
import os
import signal
import statistics
import subprocess
import tempfile
import threading
import time

SOUND_MARK = "first sound heard"


class SoundListener:
    """Listens on the default sink's monitor for the first sample that is not
    silence, and notes when it reached the sound server (within one 5 ms read)."""

    RATE = 16000
    CHUNK = 80  # samples: 5 ms
    THRESHOLD = 64

    def __init__(self):
        self.heard_ns = None
        self.proc = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", "--channels=1", "--rate=%d" % self.RATE,
             "--latency-msec=5", "-d", "@DEFAULT_MONITOR@"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.ready = threading.Event()
        self.thread = threading.Thread(target=self._listen, daemon=True)
        self.thread.start()
        self.ready.wait(5)

    def _listen(self):
        out = self.proc.stdout
        while True:
            data = out.read(self.CHUNK * 2)
            now = time.monotonic_ns()
            if not data:
                return
            self.ready.set()
            samples = memoryview(data).cast("h")
            for i, s in enumerate(samples):
                if abs(s) > self.THRESHOLD:
                    later = len(samples) - i  # samples that arrived after it
                    self.heard_ns = now - later * 1_000_000_000 // self.RATE
                    return

    def close(self):
        self.proc.kill()
        self.proc.wait()


def _session_pids(sid):
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[3]) == sid:  # field 6 of stat: the session
                pids.append(int(name))
        except (OSError, IndexError, ValueError):
            pass
    return pids


def _peak_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def _read_marks(path):
    marks = []
    try:
        with open(path) as f:
            for line in f:
                stamp, _, name = line.rstrip("\n").partition(" ")
                if stamp.isdigit() and name:
                    marks.append((name, int(stamp)))
    except OSError:
        pass
    return marks


class Run:
    def __init__(self, marks, peak_main_kb, peak_any_kb, finished):
        self.marks = marks  # [(name, ms since launch)], in the order written
        self.peak_main_kb = peak_main_kb
        self.peak_any_kb = peak_any_kb
        self.finished = finished

    def at(self, name):
        """The time of the first mark of that name, or None."""
        for n, ms in self.marks:
            if n == name:
                return ms
        return None

    def count(self, name):
        return sum(1 for n, _ in self.marks if n == name)


def traced_run(command, until, env=None, timeout=30.0, listen=False):
    fd, trace = tempfile.mkstemp(prefix="orvanta-trace.")
    os.close(fd)
    environment = dict(os.environ)
    environment.update(env or {})
    environment["ORVANTA_STARTUP_TRACE"] = trace
    listener = SoundListener() if listen else None
    launch = time.monotonic_ns()
    proc = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    deadline = time.monotonic() + timeout
    finished = False
    while time.monotonic() < deadline and proc.poll() is None:
        if until == SOUND_MARK:
            finished = listener.heard_ns is not None
        else:
            finished = any(n == until for n, _ in _read_marks(trace))
        if finished:
            break
        time.sleep(0.002)
    pids = _session_pids(proc.pid)
    peaks = {pid: _peak_kb(pid) for pid in pids}
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    proc.wait()
    marks = _read_marks(trace)
    os.unlink(trace)
    if listener:
        listener.close()
        if listener.heard_ns is not None:
            marks.append((SOUND_MARK, listener.heard_ns))
    marks = [(n, (ns - launch) / 1e6) for n, ns in marks]
    return Run(marks, peaks.get(proc.pid, 0), max(peaks.values(), default=0), finished)


def alternate(a, b, runs, warmup=1):
    """Runs a() and b() in turn; returns the counted runs of each."""
    for _ in range(warmup):
        a()
        b()
    ra, rb = [], []
    for _ in range(runs):
        ra.append(a())
        rb.append(b())
    return ra, rb


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def parts(runs, names):
    """Median time of each named mark and the step from the one before."""
    found = [(median([r.at(name) for r in runs]), name) for name in names]
    rows, before = [], 0.0
    for t, name in sorted((t, name) for t, name in found if t is not None):
        rows.append((name, t, t - before))
        before = t
    return rows


def print_parts(title, runs, names):
    print("  %s (median ms from launch, and the step from the mark before):" % title)
    for name, t, step in parts(runs, names):
        print("    %-26s %8.1f  %+8.1f" % (name, t, step))


def ratio_row(label, a, b, goal):
    """a, b: the figure of each pair's runs; goal: (kind, number)."""
    pairs = [(x, y) for x, y in zip(a, b) if x is not None and y is not None and y > 0]
    if not pairs:
        print("  %s: not measured (a run did not reach its mark)" % label)
        return
    ma, mb = median([x for x, _ in pairs]), median([y for _, y in pairs])
    kind, value = goal
    if kind == "ratio":
        r = median([x / y for x, y in pairs])
        verdict = "met" if r <= value else "missed by %.2fx" % (r - value)
        print("  %s: %.1f against %.1f, ratio %.2fx (goal <= %.1fx: %s)"
              % (label, ma, mb, r, value, verdict))
    else:
        d = median([x - y for x, y in pairs])
        verdict = "met" if d <= value else "missed by %.0f ms" % (d - value)
        print("  %s: %.1f ms against %.1f ms, %+.0f ms (goal <= +%.0f ms: %s)"
              % (label, ma, mb, d, value, verdict))

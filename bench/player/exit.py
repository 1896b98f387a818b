"""Orvaplay's Exit, as a presenter meets it: the closing animation and the
backdrop's pause, then the window must leave the screen at once. Measures, on
one clock, from the end of the pause (the player's trace) to the moment X no
longer shows the main window (polled with xwininfo). Called by run.sh."""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import startup  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_project import write_project  # noqa: E402

GOAL_MS = 300
build = os.environ["ORVANTA_BUILD_DIR"]
player = os.path.join(build, "app", "Orvaplay")
runs = int(os.environ.get("RUNS", "7"))


def marks(path):
    out = {}
    with open(path) as f:
        for line in f:
            ns, _, name = line.strip().partition(" ")
            out.setdefault(name, int(ns))
    return out


def viewable(window):
    r = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True)
    return r.returncode == 0 and "IsViewable" in r.stdout


def one_run(project):
    fd, trace = tempfile.mkstemp(prefix="orvanta-trace.")
    os.close(fd)
    env = dict(os.environ, ORVANTA_STARTUP_TRACE=trace)
    proc = subprocess.Popen([player, project], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        deadline = time.monotonic() + 30
        while "welcome page spoken" not in marks(trace) and time.monotonic() < deadline:
            time.sleep(0.02)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Orvanta of :"],
                               capture_output=True, text=True).stdout.split()
        if not found:
            return None
        window = found[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window],
                                  capture_output=True, text=True).stdout
        width = int(re.search(r"Geometry: (\d+)x", geometry).group(1))
        # The Exit button: 10 twips from the right edge, 465 x 495 twips, top 3060.
        x, y = width - (10 + 465 // 2) // 15, (3060 + 495 // 2) // 15
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"])
        gone = None
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            now = time.monotonic_ns()
            if not viewable(window):
                gone = now
                break
            time.sleep(0.005)
        over = marks(trace).get("exit pause over")
        if gone is None or over is None:
            return None
        try:
            proc.wait(15)
            ended = time.monotonic_ns()
        except subprocess.TimeoutExpired:
            ended = None
        pressed = marks(trace).get("exit pressed")
        return ((gone - over) / 1e6, (gone - pressed) / 1e6 if pressed else None,
                (ended - over) / 1e6 if ended else None)
    finally:
        try:
            os.killpg(proc.pid, 9)
        except ProcessLookupError:
            pass
        proc.wait()
        os.unlink(trace)


def main():
    work = tempfile.mkdtemp()
    project = os.path.join(work, "Exit Show.Ovd")
    write_project(project)
    results = [r for r in (one_run(project) for _ in range(runs)) if r is not None]
    if not results:
        print("  exit: not measured (no run reached its window)")
        return
    figures = [r[0] for r in results]
    m = startup.median(figures)
    print("  exit: from the press to the window's unmapping: median %.0f ms; the process"
          " ends %.0f ms after the pause"
          % (startup.median([r[1] for r in results if r[1] is not None] or [0]),
             startup.median([r[2] for r in results if r[2] is not None] or [0])))
    print("  exit: end of the pause to the window's unmapping: median %.0f ms, worst %.0f ms"
          " (%d runs; goal <= %d ms: %s)"
          % (m, max(figures), len(figures), GOAL_MS, "met" if max(figures) <= GOAL_MS
             else "NOT MET"))


main()

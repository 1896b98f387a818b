#!/usr/bin/env python3
"""Stops exports of the demo at moments along their way and times their end."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUILD = os.environ.get("ORVANTA_BUILD_DIR",
                       os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build"))
APP = os.path.join(BUILD, "app")
GOAL_S = 2.0


def demo(work, stuck):
    name = "The Water Cycle"
    shutil.copy(os.path.join(APP, "demo", name + ".Ovd"), os.path.join(work, "Show.Ovd"))
    shutil.copytree(os.path.join(APP, "demo", name + "_Data"), os.path.join(work, "Show_Data"))
    if stuck:
        # The first listed page's script never ends: its load never finishes.
        for page in sorted(os.listdir(os.path.join(work, "Show_Data"))):
            if page.endswith(".htm") and page != "welcome.htm":
                with open(os.path.join(work, "Show_Data", page), "a") as f:
                    f.write("<script>for (;;) {}</script>")
                break
    return os.path.join(work, "Show.Ovd")


def stop_once(kind, after, sig, stuck):
    work = tempfile.mkdtemp(prefix="orvanta-stop-")
    try:
        project = demo(work, stuck)
        out = os.path.join(work, "out")
        os.mkdir(out)
        target = os.path.join(out, "web" if kind == "web" else "show.webm")
        args = [os.path.join(APP, "Orvaplay"), "--export-" + kind, target, project]
        if kind == "video":
            args += ["--size", "640x360"]
        child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(after)
        if child.poll() is not None:
            return None, "ended before it was stopped"
        asked = time.monotonic()
        child.send_signal(sig)
        try:
            child.wait(timeout=30)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
            return 30.0, "did not end"
        took = time.monotonic() - asked
        left = os.listdir(out)
        return took, ("left " + " ".join(left)) if left else ("status %d" % child.returncode)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    worst = 0.0
    for kind in ("web", "video"):
        for stuck in (False, True):
            for after in (0.2, 0.8, 1.5, 3, 6):
                for sig in (signal.SIGINT, signal.SIGTERM):
                    took, what = stop_once(kind, after, sig, stuck)
                    if took is None:
                        continue
                    worst = max(worst, took if what.startswith("status 1") else 99)
                    print("%-5s %-7s after %4.1f s, %-7s: ended in %.2f s, %s"
                          % (kind, "stuck" if stuck else "demo", after, sig.name, took, what))
    print("slowest stop: %.2f s (goal %.1f s, nothing left): %s"
          % (worst, GOAL_S, "met" if worst <= GOAL_S else "NOT MET"))
    return 0 if worst <= GOAL_S else 1


if __name__ == "__main__":
    sys.exit(main())

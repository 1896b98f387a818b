"""Orvanta's start until its start window is shown, against a bare Qt window
with the same background picture. Called by run.sh."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import startup  # noqa: E402

build = os.environ["ORVANTA_BUILD_DIR"]
orvanta = os.path.join(build, "app", "Orvanta")
bare = os.path.join(build, "bench", "bin", "bench_bare_window")
runs = int(os.environ.get("RUNS", "7"))

MARKS = ["main", "application", "sound checked", "start window made", "agent window made",
         "step 3 made", "start window shown"]

print("Orvanta start-up, %d runs of each, alternating with the bare window:" % runs)
tool, window = startup.alternate(
    lambda: startup.traced_run([orvanta], "start window shown"),
    lambda: startup.traced_run([bare], "window shown"), runs)
startup.print_parts("Orvanta, to its start window", tool, MARKS)
startup.print_parts("bare window", window, ["main", "application", "window shown"])
startup.ratio_row("start window shown (ms)", [r.at("start window shown") for r in tool],
                  [r.at("window shown") for r in window], ("ratio", 1.5))

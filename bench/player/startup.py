"""Orvaplay's start-up, as a presenter meets it, against the least a program
can do to show the same: a bare QWebEngineView on the same page, and a bare
QMediaPlayer on the same start video. Called by run.sh."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import startup  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_project import write_project  # noqa: E402

FRAME_MS = 10  # the opening animation's designed frame time

build = os.environ["ORVANTA_BUILD_DIR"]
app = os.path.join(build, "app")
bare_view = os.path.join(build, "bench", "bin", "bench_bare_view")
bare_video = os.path.join(build, "bench", "bin", "bench_bare_video")
player = os.path.join(app, "Orvaplay")
runs = int(os.environ.get("RUNS", "7"))


def new_desktop(work):
    """A home of its own, empty, for one run, inside the work folder."""
    home = tempfile.mkdtemp(prefix="home.", dir=work)
    return {"HOME": home, "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share")}


def accessibility_bus():
    """A private session bus, on which the at-spi bus starts when asked for."""
    out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                          "--print-pid=1"], capture_output=True, text=True, check=True).stdout
    address, pid = out.split("\n")[:2]
    return {"DBUS_SESSION_BUS_ADDRESS": address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1"}, int(pid)


PLAYER_MARKS = ["main", "application", "sound checked", "page engine started", "backdrop shown",
                "agent window made",
                "video window made", "main window made", "project read", "video first frame",
                "main window shown", "animation start", "animation end", "welcome page loaded",
                "agent shown", "welcome page spoken", startup.SOUND_MARK]


def less_animation(run, mark):
    """The mark's time less the designed time of the animation frames before it."""
    t = run.at(mark)
    if t is None:
        return None
    frames = sum(1 for n, ms in run.marks if n == "animation frame" and ms < t)
    return t - frames * FRAME_MS


def main():
    work = tempfile.mkdtemp()
    try:
        plain = os.path.join(work, "Plain Show.Ovd")
        write_project(plain)
        talking = os.path.join(work, "Talking Show.Ovd")
        write_project(talking, agent="Orvi.Agent")
        video = os.path.join(work, "Video Show.Ovd")
        data = write_project(video, video="intro.ogv")
        clip = os.path.join(data, "intro.ogv")
        shutil.copy(os.path.join(app, "demo", "The Water Cycle_Data", "intro.ogv"), clip)
        welcome = os.path.join(app, "Welcome.htm")

        print("player start-up, %d runs of each, alternating with the bare program:" % runs)
        # Until the whole start-up is done, not just the page: the page may load
        # during the opening animation, and the peak memory counts all of it.
        pl, bv = startup.alternate(
            lambda: startup.traced_run([player, plain], "welcome page spoken"),
            lambda: startup.traced_run([bare_view, welcome], "page loaded"), runs)
        startup.print_parts("Orvaplay, a project without agent, to the welcome page", pl,
                            PLAYER_MARKS)
        startup.print_parts("bare view", bv,
                            ["main", "application", "view made", "window shown", "page loaded"])
        print("  opening animation: %d frames, %d ms as designed, %.0f ms as run"
              % (startup.median([r.count("animation frame") for r in pl]),
                 startup.median([r.count("animation frame") * FRAME_MS for r in pl]),
                 startup.median([r.at("animation end") - r.at("animation start")
                                 for r in pl if r.at("animation end")])))
        startup.ratio_row("welcome page loaded, less the animation's frame time (ms)",
                          [less_animation(r, "welcome page loaded") for r in pl],
                          [r.at("page loaded") for r in bv], ("ratio", 1.3))
        startup.ratio_row("welcome page loaded, whole (ms)",
                          [r.at("welcome page loaded") for r in pl],
                          [r.at("page loaded") for r in bv], ("ratio", 1.3))
        startup.ratio_row("peak memory, largest process (MB)",
                          [r.peak_any_kb / 1024 for r in pl], [r.peak_any_kb / 1024 for r in bv],
                          ("ratio", 1.3))
        print("  peak memory of the program's own process: %.0f MB against %.0f MB"
              % (startup.median([r.peak_main_kb / 1024 for r in pl]),
                 startup.median([r.peak_main_kb / 1024 for r in bv])))

        env, bus = accessibility_bus()
        try:
            pa, ba = startup.alternate(
                lambda: startup.traced_run([player, plain], "main window shown", env),
                lambda: startup.traced_run([bare_view, welcome], "window shown", env), runs)
        finally:
            os.kill(bus, 15)
        startup.print_parts("Orvaplay with accessibility on, to the main window", pa,
                            PLAYER_MARKS)
        startup.print_parts("bare view with accessibility on", ba,
                            ["main", "application", "view made", "window shown"])
        startup.ratio_row("accessibility on: main window shown (ms)",
                          [r.at("main window shown") for r in pa],
                          [r.at("window shown") for r in ba], ("ratio", 1.3))

        pv, bm = startup.alternate(
            lambda: startup.traced_run([player, video], "video first frame"),
            lambda: startup.traced_run([bare_video, clip], "first frame"), runs)
        startup.print_parts("Orvaplay with a start video, to its first frame", pv, PLAYER_MARKS)
        startup.print_parts("bare media player", bm, ["main", "application", "first frame"])
        startup.ratio_row("start video's first frame, later launches (ms)",
                          [r.at("video first frame") for r in pv],
                          [r.at("first frame") for r in bm], ("more", 300))
        # A first launch on a new desktop: no cache or settings of any program yet.
        pf, bf = startup.alternate(
            lambda: startup.traced_run([player, video], "video first frame", new_desktop(work)),
            lambda: startup.traced_run([bare_video, clip], "first frame", new_desktop(work)), runs,
            warmup=0)
        startup.ratio_row("start video's first frame, first launch on a new desktop (ms)",
                          [r.at("video first frame") for r in pf],
                          [r.at("first frame") for r in bf], ("more", 1000))

        talk = [startup.traced_run([player, talking], startup.SOUND_MARK, listen=True)
                for _ in range(runs)]
        startup.print_parts("Orvaplay with the agent, to its first sound heard", talk,
                            PLAYER_MARKS)
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()

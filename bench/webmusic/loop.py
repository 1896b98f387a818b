"""The exported web page's music, heard. Called by run.sh inside bench/run's
session (Xvfb and a PulseAudio null sink).

The demo's show with a 1 s loop for its music (a 0.15 s tone, then silence),
no start video and no agent, so that only the music sounds: exported, played
in headless Chromium with its sound on, recorded from the null sink, and the
tone's onsets found. Goal: every interval between onsets 1.00 +- 0.03 s."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import urllib.parse
import wave

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "player", "web"))
from devtools import Browser  # noqa: E402

build = os.environ["ORVANTA_BUILD_DIR"]
player = os.path.join(build, "app", "Orvaplay")
demo = os.path.join(build, "app", "demo", "The Water Cycle.Ovd")
RATE = 48000
LOOPS = 20
TOLERANCE = 0.03


def text(b):
    return (struct.pack("<HH", 8, len(b)) + b).ljust(128, b"\0")


def show(folder):
    """The demo with the loop for music, without its start video and its agent."""
    data = open(demo, "rb").read()
    records = [data[i:i + 128] for i in range(0, len(data), 128)]
    records[3] = text(b"")  # record 4: the start video
    records[4] = text(b"loop.wav")  # record 5: the music
    records[10] = text(b"")  # record 11: the agent
    project = os.path.join(folder, "Loop.Ovd")
    with open(project, "wb") as f:
        f.write(b"".join(records))
    subprocess.run(["cp", "-r", demo[:-4] + "_Data", os.path.join(folder, "Loop_Data")], check=True)
    with wave.open(os.path.join(folder, "Loop_Data", "loop.wav"), "wb") as loop:
        loop.setnchannels(1)
        loop.setsampwidth(2)
        loop.setframerate(RATE)
        tone = int(0.15 * RATE)
        loop.writeframes(b"".join(
            struct.pack("<h", int(16000 * math.sin(2 * math.pi * 880 * i / RATE))
                        if i < tone else 0) for i in range(RATE)))
    return project


def onsets(raw):
    """Seconds at which the tone begins, in 5 ms steps."""
    window = RATE // 200
    frames = len(raw) // 4
    found, loud = [], False
    for start in range(0, frames - window, window):
        left = struct.unpack_from("<%dh" % (window * 2), raw, start * 4)[::2]
        now = math.sqrt(sum(s * s for s in left) / window) > 500
        if now and not loud:
            found.append(start / RATE)
        loud = now
    return found


def main():
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "web")
        subprocess.run([player, "--export-web", out, show(folder)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        url = "file://" + urllib.parse.quote(os.path.join(out, "index.html"))
        browser = Browser(800, 600, autoplay=False, sound=True)
        try:
            browser.open_page()
            browser.navigate(url)
            browser.wait_for("!document.getElementById('start').hidden")
            browser.click(400, 300)
            browser.wait_for("orvantaMusic.current && orvantaMusic.current.position() > 0.3", 30)
            kind = browser.evaluate("orvantaMusic.current.kind")
            # From inside a repetition, so the first onset is a whole one.
            recording = subprocess.run(
                ["timeout", str(LOOPS + 1.5), "parec", "--device=null.monitor",
                 "--format=s16le", "--rate=%d" % RATE, "--channels=2"],
                stdout=subprocess.PIPE).stdout
        finally:
            browser.close()
    heard = onsets(recording)
    if heard and heard[0] < 0.01:  # the recording began inside a tone
        heard = heard[1:]
    intervals = [b - a for a, b in zip(heard, heard[1:])][:LOOPS - 1]
    if len(intervals) < LOOPS - 1:
        print("web page music loop (%s): only %d onsets heard   NOT MET" % (kind, len(heard)))
        return 1
    ok = all(abs(i - 1.0) <= TOLERANCE for i in intervals)
    print("web page music loop (%s): %d onset intervals %.3f to %.3f s"
          "   goal 1.00 +- %.2f s  %s" % (kind, len(intervals), min(intervals), max(intervals),
                                          TOLERANCE, "met" if ok else "NOT MET"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

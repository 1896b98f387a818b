"""Plays a 1 s sound 20 times through the player's looping music and records
the null sink's monitor meanwhile; the sound begins with a tone burst of the
same length each time, so the bursts' places give the onset intervals. Called
by run.sh."""
import array
import math
import multiprocessing
import os
import struct
import subprocess
import sys
import tempfile
import time

build = os.environ["ORVANTA_BUILD_DIR"]
runner = os.path.join(build, "bench", "bin", "bench_music_loop")
RATE = 48000
PLAYS = 20
PERIOD = 1.0
TOLERANCE = 0.03


def write_loop(path):
    """1 s: a 0.15 s tone burst, then silence (what the issue's loop was)."""
    samples = array.array("h")
    for i in range(RATE):
        t = i / RATE
        samples.append(int(12000 * math.sin(2 * math.pi * 660 * t)) if t < 0.15 else 0)
    data = samples.tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt "
                + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
                + b"data" + struct.pack("<I", len(data)) + data)


def monitor():
    out = subprocess.run(["pactl", "get-default-sink"], capture_output=True, text=True)
    return (out.stdout.strip() or "null") + ".monitor"


def onsets(raw):
    """Each repetition's place in the recording. The burst is the same length
    every time, so its end keeps the onsets' intervals; the end is measured,
    as the monitor may miss the first moments of sound after silence."""
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) // 2 * 2])
    block = RATE // 1000  # 1 ms
    found, quiet, last_loud = [], 0, None
    for start in range(0, len(samples) - block, block):
        peak = max(abs(v) for v in samples[start:start + block])
        if peak > 2000:
            last_loud, quiet = start / RATE, 0
        else:
            quiet += 1
            if quiet == 200 and last_loud is not None:  # 0.2 s of silence after it
                found.append(last_loud)
    if quiet < 200 and last_loud is not None:
        found.append(last_loud)
    return found


def busy(stop_at):
    while time.time() < stop_at:
        pass


def one_run(loop, load):
    helpers = []
    if load:
        stop_at = time.time() + PLAYS * PERIOD + 10
        helpers = [multiprocessing.Process(target=busy, args=(stop_at,))
                   for _ in range(os.cpu_count() or 2)]
        for h in helpers:
            h.start()
    # Into a file: a pipe nobody reads holds the recorder back.
    heard = loop + ".heard"
    with open(heard, "wb") as out:
        rec = subprocess.Popen(["parec", "-d", monitor(), "--raw", "--format=s16le",
                                "--rate=%d" % RATE, "--channels=1", "--latency-msec=20"],
                               stdout=out)
        time.sleep(0.5)
        code = subprocess.run([runner, loop, str(PLAYS)], stdout=subprocess.DEVNULL).returncode
        time.sleep(0.5)
        rec.terminate()
        rec.wait()
    with open(heard, "rb") as f:
        raw = f.read()
    for h in helpers:
        h.terminate()
    if code != 0:
        return None
    return onsets(raw)


def main():
    with tempfile.TemporaryDirectory() as work:
        loop = os.path.join(work, "loop.wav")
        write_loop(loop)
        verdicts = []
        for label, load in (("idle machine", False), ("every core busy", True)):
            found = one_run(loop, load)
            if found is None:
                print("  %s: the music did not play" % label)
                verdicts.append(False)
                continue
            gaps = [b - a for a, b in zip(found, found[1:])]
            ok = len(found) == PLAYS and all(abs(g - PERIOD) <= TOLERANCE for g in gaps)
            verdicts.append(ok)
            print("  %s: %d onsets of %d, intervals %.3f .. %.3f s (goal %d onsets, each"
                  " interval %.2f +- %.2f s: %s)"
                  % (label, len(found), PLAYS, min(gaps, default=0), max(gaps, default=0),
                     PLAYS, PERIOD, TOLERANCE, "met" if ok else "NOT MET"))
        sys.exit(0 if all(verdicts) else 1)


main()

"""Whether the demo's video stays the same picture for picture across a change.

    frames.py save DIR     makes the demo as WebM and MP4 and keeps what they show in DIR
    frames.py check DIR    makes them anew and compares with what DIR holds

Run inside bench/run's session (ORVANTA_BUILD_DIR set), once before a change
and once after. WebM: a checksum of every decoded frame, all to be equal (VP9
repeats itself bit for bit). MP4: x264 does not repeat itself exactly even
from the same pictures, so one frame every five seconds is kept and compared
by its PSNR (luma), to be at least MP4_PSNR dB."""
import math
import os
import subprocess
import sys
import tempfile

build = os.environ["ORVANTA_BUILD_DIR"]
player = os.path.join(build, "app", "Orvaplay")
demo = os.path.join(build, "app", "demo", "The Water Cycle.Ovd")
MP4_PSNR = float(os.environ.get("MP4_PSNR", "50"))
EVERY = 5  # seconds between the MP4's frames compared


def make(out):
    done = subprocess.run([player, "--export-video", out, demo],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("export failed:\n" + done.stderr[-2000:])


def webm_checksums(path):
    return subprocess.run(["gst-launch-1.0", "-q", "filesrc", "location=" + path, "!",
                           "matroskademux", "!", "vp9dec", "!", "checksumsink", "hash=0"],
                          check=True, capture_output=True, text=True).stdout.splitlines()


def mp4_moments(path, out):
    """One grey picture every EVERY seconds, one after another in the file out."""
    subprocess.run(["gst-launch-1.0", "-q", "filesrc", "location=" + path, "!", "qtdemux", "!",
                    "h264parse", "!", "avdec_h264", "!", "videorate", "!",
                    "video/x-raw,framerate=1/%d" % EVERY, "!", "videoconvert", "!",
                    "video/x-raw,format=GRAY8,width=1280,height=720", "!",
                    "filesink", "location=" + out], check=True)


def psnr(a, b):
    squares = sum((x - y) * (x - y) for x, y in zip(a, b))
    return math.inf if squares == 0 else 10 * math.log10(255 * 255 * len(a) / squares)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("save", "check"):
        sys.exit(__doc__)
    mode, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        webm = os.path.join(scratch, "demo.webm")
        mp4 = os.path.join(scratch, "demo.mp4")
        make(webm)
        make(mp4)
        sums = webm_checksums(webm)
        moments = os.path.join(scratch, "moments.gray")
        mp4_moments(mp4, moments)
        if mode == "save":
            with open(os.path.join(folder, "webm.sums"), "w") as f:
                f.write("\n".join(sums) + "\n")
            os.replace(moments, os.path.join(folder, "mp4.gray"))
            print("kept %d WebM frames and %d MP4 moments in %s"
                  % (len(sums), os.path.getsize(os.path.join(folder, "mp4.gray")) // (1280 * 720),
                     folder))
            return 0
        with open(os.path.join(folder, "webm.sums")) as f:
            kept = f.read().splitlines()
        differing = sum(a != b for a, b in zip(kept, sums)) + abs(len(kept) - len(sums))
        ok = differing == 0
        print("WebM: %d frames against %d kept, %d differ  %s"
              % (len(sums), len(kept), differing, "same" if ok else "NOT THE SAME"))
        size = 1280 * 720
        with open(os.path.join(folder, "mp4.gray"), "rb") as f:
            before = f.read()
        with open(moments, "rb") as f:
            after = f.read()
        count = min(len(before), len(after)) // size
        worst = min((psnr(before[i * size:(i + 1) * size], after[i * size:(i + 1) * size])
                     for i in range(count)), default=0)
        same = len(before) == len(after) and worst >= MP4_PSNR
        ok = ok and same
        print("MP4: %d moments (one every %d s) against %d kept, the least alike %.1f dB "
              "(goal >= %.0f dB)  %s" % (count, EVERY, len(before) // size, worst, MP4_PSNR,
                                        "same" if same else "NOT THE SAME"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

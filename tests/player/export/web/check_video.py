#!/usr/bin/env python3
"""Plays an exported show with a start video and music, but no agent, in a
real headless Chromium and checks that the show begins, its music playing,
however the video goes: when it ends, when it never starts, and when it
stops moving part way.

check_video.py FOLDER"""

import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser  # noqa: E402
from check_show import check, run  # noqa: E402

# Scripts run in the page before its own, to make the video misbehave.
TROUBLES = {
    "ends": "",
    # A browser that is asked to play and never does.
    "never starts": """
        const play = HTMLMediaElement.prototype.play;
        HTMLMediaElement.prototype.play = function () {
            return this.localName === 'video' ? new Promise(() => {}) : play.call(this);
        };""",
    # A stream that starts, then stands still without an error or an end.
    "stalls": """
        document.addEventListener('timeupdate', (e) => {
            if (e.target.localName === 'video' && e.target.currentTime > 0) {
                window.videoMoved = true;
                e.target.playbackRate = 0;
            }
        }, true);""",
}


def main():
    folder = sys.argv[1]
    url = "file://" + urllib.parse.quote(os.path.abspath(os.path.join(folder, "index.html")))
    for trouble, script in TROUBLES.items():
        browser = Browser(800, 600, autoplay=False)
        try:
            browser.open_page()
            browser.send("Page.addScriptToEvaluateOnNewDocument",
                         {"source": "window.videoErrors = 0; document.addEventListener('error', (e) =>"
                                    " e.target.localName === 'video' && window.videoErrors++,"
                                    " true);" + script})
            browser.navigate(url)
            browser.wait_for("!document.getElementById('start').hidden")
            check(browser.evaluate("document.getElementById('start-video').hidden"),
                  "the start video waits for the first click (%s)" % trouble)
            browser.click(400, 300)
            browser.wait_for("!document.getElementById('start-video').hidden")
            print("ok: the first click starts the video (%s)" % trouble)
            if trouble == "stalls":
                browser.wait_for("window.videoMoved")
            browser.wait_for("document.getElementById('start-video').hidden"
                             " && !document.getElementById('show').classList.contains('closed')",
                             timeout=20)
            check(browser.evaluate("window.videoErrors") == 0,
                  "the show begins when the video %s" % trouble)
            browser.wait_for("orvantaMusic.current && orvantaMusic.current.position() > 0.2",
                             timeout=30)
            print("ok: and its music plays (%s)" % trouble)
        finally:
            browser.close()


if __name__ == "__main__":
    run(main)

#!/usr/bin/env python3
"""Pictures of an exported show as Chromium shows it from the disk, while the
agent reads the welcome page: web-screenshot.py FOLDER [PNG WIDTH HEIGHT]..."""

import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "player", "web"))
from devtools import Browser  # noqa: E402

folder, shots = sys.argv[1], sys.argv[2:]
url = "file://" + urllib.parse.quote(os.path.abspath(os.path.join(folder, "index.html")))
for i in range(0, len(shots), 3):
    path, width, height = shots[i], int(shots[i + 1]), int(shots[i + 2])
    browser = Browser(width, height)
    try:
        browser.open_page()
        browser.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 700})
        browser.navigate(url)
        # The click that sound needs, then past the start video, a few words into the reading.
        browser.wait_for("!document.getElementById('start').hidden")
        browser.click(width // 2, height // 2)
        browser.wait_for("document.getElementById('voice').currentTime > 2.5"
                         " && document.getElementById('page-region').dataset.marked", 60)
        time.sleep(0.2)
        browser.screenshot(path)
        print("wrote", path)
    finally:
        browser.close()

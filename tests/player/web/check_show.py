#!/usr/bin/env python3
"""Plays an exported show in a real headless Chromium, from the disk, and
checks it as a user would see it: the titles and the page list, the first
page, the agent reading it (the voice's time runs, a word is marked, the
mouth changes), Pause holding the voice, Next and Back by button and key,
Auto Read, and that nothing is asked of any server.

check_show.py FOLDER EXPECTED_JSON [SCREENSHOT_PREFIX]
EXPECTED_JSON: {"title": ..., "pages": [titles], "welcome": text on the
welcome page, "texts": [text on each page]}"""

import json
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402

VOICE = "document.getElementById('voice')"
MARKED = "document.getElementById('page-region').dataset.marked"


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("ok:", what)


def mouth_cells(browser, seconds):
    seen = set()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        seen.add(browser.evaluate("document.getElementById('agent').dataset.mouth"))
        time.sleep(0.04)
    return seen


def agent_picture(browser, path):
    box = browser.evaluate("(() => { const r = document.getElementById('agent')"
                           ".getBoundingClientRect(); return {x: Math.max(0, r.x),"
                           " y: Math.max(0, r.y), width: r.width, height: r.height}; })()")
    with open(browser.screenshot(path, box), "rb") as f:
        return f.read()


def main():
    folder, expected = sys.argv[1], json.loads(sys.argv[2])
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    url = "file://" + urllib.parse.quote(os.path.abspath(os.path.join(folder, "index.html")))
    browser = Browser()
    try:
        browser.open_page()
        browser.navigate(url)
        browser.wait_for("document.readyState === 'complete'")

        # The titles and the page list are in the document.
        check(browser.evaluate("document.querySelector('h1 .caption').textContent")
              == expected["title"], "the title is shown")
        titles = browser.evaluate("[...document.querySelectorAll('nav ol li button')]"
                                  ".map(b => b.textContent)")
        check(titles == expected["pages"], "the page list holds the pages: %r" % titles)
        check(browser.evaluate("document.querySelector('nav').getAttribute('aria-label')")
              == "Pages", "the page list is a named list")

        # The first page shows, and the agent reads it on its own.
        browser.wait_for("document.body.innerText.includes(%s)" % json.dumps(expected["welcome"]),
                         in_frame=True)
        print("ok: the welcome page shows")
        browser.wait_for(VOICE + ".currentTime > 0.3 && !" + VOICE + ".paused", timeout=30)
        print("ok: the agent reads the welcome page aloud")

        # What a screen reader finds: named buttons, a list of the pages, the page's region.
        browser.send("Accessibility.enable")
        nodes = browser.send("Accessibility.getFullAXTree")["nodes"]

        def named(role):
            return [n.get("name", {}).get("value") for n in nodes
                    if n.get("role", {}).get("value") == role and not n.get("ignored")]
        for name in ("Read current page", "Pause reading", "Go previous page", "Go next page"):
            check(name in named("button"), "a button named %r" % name)
        check("Auto Read" in named("checkbox"), "the Auto Read box is named")
        check(len(named("listitem")) == len(expected["pages"]), "the page list is a list of items")
        check("Page" in named("main"), "the page's region is named")
        browser.send("Accessibility.disable")

        # Tab reaches the bar's buttons, and the button with the keyboard shows it.
        for _ in range(len(expected["pages"]) + 4):
            browser.key("Tab", "Tab", 9)
            if browser.evaluate("document.activeElement.id") == "read":
                break
        focus = browser.evaluate("(() => { const e = document.activeElement;"
                                 " const s = getComputedStyle(e); return [e.id || e.localName,"
                                 " s.outlineStyle, s.outlineWidth]; })()")
        check(focus[0] == "read" and focus[1] != "none" and focus[2] != "0px",
              "Tab brings the keyboard to Read, with a visible ring: %r" % focus)
        browser.evaluate("document.activeElement.blur()")

        if expected.get("music"):
            browser.wait_for("document.getElementById('tune').currentTime > 0.2"
                             " && !document.getElementById('tune').paused")
            check(not browser.evaluate("document.getElementById('music').hidden"),
                  "the music plays, with its control on the bar")

        # Read starts the page again: an <audio> plays, a word is marked, the mouth moves.
        browser.evaluate("document.getElementById('read').click()")
        browser.wait_for(VOICE + ".currentTime > 0.2 && !" + VOICE + ".paused")
        check(os.path.basename(browser.evaluate(VOICE + ".currentSrc")) == "welcome.ogg",
              "Read plays the welcome page's speech")
        browser.wait_for(MARKED)
        browser.wait_for("document.querySelector('orvanta-read-along') !== null", in_frame=True)
        word = browser.evaluate(MARKED)
        check(bool(word.strip()), "a word of the page is marked: %r" % word)
        before = agent_picture(browser, os.path.join(browser.profile, "agent-a.png"))
        cells = mouth_cells(browser, 1.5)
        after = agent_picture(browser, os.path.join(browser.profile, "agent-b.png"))
        check(len(cells) > 2, "the mouth takes several shapes while the agent reads: %r" % cells)
        check(before != after, "the agent's picture changes while it reads")
        if shots:
            browser.screenshot(shots + "-reading.png")

        # Pause holds the voice and the mouth; Resume goes on.
        browser.evaluate("document.getElementById('pause').click()")
        held = browser.evaluate(VOICE + ".currentTime")
        mouth = browser.evaluate("document.getElementById('agent').dataset.mouth")
        time.sleep(0.8)
        check(browser.evaluate(VOICE + ".currentTime") == held, "Pause holds the voice's time")
        check(browser.evaluate("document.getElementById('agent').dataset.mouth") == mouth,
              "Pause holds the mouth")
        check(browser.evaluate("!document.getElementById('resume').hidden"
                               " && document.getElementById('pause').hidden"),
              "Resume takes Pause's place")
        browser.evaluate("document.getElementById('resume').click()")
        browser.wait_for(VOICE + ".currentTime > %f" % (held + 0.2))
        print("ok: Resume goes on from where the voice was")

        # Next and Back, by button and by the presenter keys.
        def shows(row):
            browser.wait_for("document.body.innerText.includes(%s)"
                             % json.dumps(expected["texts"][row]), in_frame=True)
            check(browser.evaluate("document.querySelectorAll('nav button')[%d]"
                                   ".getAttribute('aria-current')" % row) == "page",
                  "page %d shows and is marked in the list" % (row + 1))

        browser.evaluate("document.getElementById('next').click()")
        shows(0)
        check(browser.evaluate(VOICE + ".paused"), "a new page silences the agent")
        # The page's own script tried to reach the window around it and to lead it away.
        if expected.get("hostile"):
            browser.wait_for("document.body.dataset.tried === 'all'", in_frame=True)
            check(browser.evaluate("document.title") == expected["windowTitle"]
                  and browser.evaluate("document.getElementById('owned') === null"
                                       " && !location.href.includes('owned')"
                                       " && document.getElementById('show') !== null"),
                  "the page's script cannot touch the show around it")
        browser.evaluate("document.getElementById('next').click()")
        shows(1)
        browser.evaluate("document.getElementById('back').click()")
        shows(0)
        browser.evaluate("document.activeElement.blur()")
        browser.key("ArrowRight", "ArrowRight", 39)
        shows(1)
        browser.key("ArrowLeft", "ArrowLeft", 37)
        shows(0)

        # Auto Read reads each page chosen, a moment after it shows.
        browser.evaluate("document.getElementById('autoread').click()")
        browser.evaluate("document.getElementById('next').click()")
        shows(1)
        browser.wait_for(VOICE + ".currentTime > 0.2 && " + VOICE + ".currentSrc.endsWith("
                         "'page-2.ogg')")
        print("ok: Auto Read reads the page chosen")
        if shots:
            browser.screenshot(shots + "-page.png")

        # A link followed inside a page silences the agent; Next still goes on
        # from the page chosen in the list.
        if expected.get("link"):
            browser.evaluate_in_frame("document.body.insertAdjacentHTML('beforeend',"
                                      " '<a id=\"away\" href=%s>away</a>')"
                                      % json.dumps(expected["link"]))
            browser.evaluate_in_frame("document.getElementById('away').click()")
            browser.wait_for(VOICE + ".paused && " + VOICE + ".currentTime === 0")
            print("ok: following a link in the page stops the reading")
            browser.evaluate("document.getElementById('back').click()")
            shows(0)

        # Everything came from the folder itself.
        urls = browser.requested_urls()
        foreign = [u for u in urls if urllib.parse.urlparse(u).scheme not in
                   ("file", "data", "blob", "about")]
        check(urls and not foreign, "no request leaves file:, data: and blob: (%d requests) %r"
              % (len(urls), foreign))
    finally:
        browser.close()

    # A phone's screen: the list and the bar move below the titles, nothing
    # runs off the side, and the page keeps most of the height.
    phone = Browser(390, 844)
    try:
        phone.open_page()
        phone.send("Emulation.setDeviceMetricsOverride",
                   {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
        phone.navigate(url)
        phone.wait_for(VOICE + ".currentTime > 0.2", timeout=30)
        layout = phone.evaluate("""(() => {
            const box = (id) => document.getElementById(id).getBoundingClientRect();
            const bar = [...document.querySelectorAll('.bar > *:not([hidden])')]
                .map((e) => e.getBoundingClientRect());
            return {narrow: document.getElementById('show').classList.contains('narrow'),
                wide: document.documentElement.scrollWidth,
                barInside: bar.every((r) => r.left >= 0 && r.right <= innerWidth + 0.5),
                page: box('page-region').height, listBelowTitles:
                    box('pages').top >= document.querySelector('.titles')
                        .getBoundingClientRect().bottom - 0.5};
        })()""")
        check(layout["narrow"] and layout["wide"] <= 390 and layout["barInside"]
              and layout["listBelowTitles"] and layout["page"] > 844 * 0.35,
              "on a phone the show rearranges and fits: %r" % layout)
        if shots:
            phone.screenshot(shots + "-phone.png")
    finally:
        phone.close()


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, DevToolsError) as e:
        print("FAILED:", e)
        sys.exit(1)

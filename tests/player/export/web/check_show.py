#!/usr/bin/env python3
"""Plays an exported show in a real headless Chromium, from the disk, and
checks it as a user would see it: the prompt to start that sound needs, the
titles and the page list, the first page, the agent reading it (the voice's
time runs, a word is marked, the mouth changes, the music makes way, the
captions follow), Pause holding the voice and a new page letting go of it,
Next and Back by button and key, Auto Read, a text page's type, the layout
on a phone, and that nothing is asked of any server.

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


def start(browser, width, height):
    """Checks the prompt that waits for a first click, and clicks it."""
    browser.wait_for("document.readyState === 'complete'")
    prompt = browser.wait_for("(() => { const p = document.getElementById('start');"
                              " if (p.hidden) return null; const r = p.getBoundingClientRect();"
                              " return {text: p.textContent, width: r.width - innerWidth,"
                              " height: r.height - innerHeight,"
                              " size: parseFloat(getComputedStyle(p).fontSize),"
                              " top: document.elementFromPoint(innerWidth / 2, innerHeight / 2)"
                              " === p}; })()")
    check(prompt["text"] == "Click or press a key to start" and prompt["top"]
          and prompt["width"] >= -1 and prompt["height"] >= -1
          and prompt["size"] >= 28, "a large prompt to start covers the page: %r" % prompt)
    check(browser.evaluate(VOICE + ".paused && " + VOICE + ".currentTime === 0"),
          "nothing is read before the first click")
    browser.click(width // 2, height // 2)
    browser.wait_for("document.getElementById('start').hidden")
    print("ok: the first click takes the prompt away")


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
    # No sound without a click first, as browsers are set up by default.
    browser = Browser(1280, 900, autoplay=False)
    try:
        browser.open_page()
        browser.navigate(url)
        start(browser, 1280, 900)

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
            browser.wait_for("orvantaMusic.current && orvantaMusic.current.position() > 0.2"
                             " && !orvantaMusic.current.paused()")
            check(not browser.evaluate("document.getElementById('music').hidden"),
                  "the music plays, with its control on the bar")
            # A short tune is decoded whole and looped on the audio clock.
            check(browser.evaluate("orvantaMusic.current.kind") == "buffer",
                  "the music loops sample for sample")
            browser.wait_for("!" + VOICE + ".paused && Math.abs(orvantaMusic.current.level()"
                             " - orvantaMusic.duckedGain) < 0.01")
            print("ok: the music is lowered while the agent reads")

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
        if expected.get("music"):
            browser.wait_for("orvantaMusic.current.level() > 0.99")
            print("ok: the music comes back up while the agent is paused")
        browser.evaluate("document.getElementById('resume').click()")
        browser.wait_for(VOICE + ".currentTime > %f" % (held + 0.2))
        print("ok: Resume goes on from where the voice was")

        # CC shows the sentence being heard, under the page.
        page_height = browser.evaluate("document.getElementById('page-region')"
                                       ".getBoundingClientRect().height")
        browser.evaluate("document.getElementById('cc').click()")
        caption = browser.wait_for("""(() => {
            const c = document.getElementById('caption');
            const word = (%s || '').trim();
            if (c.hidden || !c.textContent || !word) return null;
            const page = document.getElementById('page-region').getBoundingClientRect();
            const r = c.getBoundingClientRect();
            return {text: c.textContent, word, under: r.top >= page.bottom - 0.5,
                    inside: r.bottom <= innerHeight, height: r.height,
                    pressed: document.getElementById('cc').getAttribute('aria-pressed'),
                    captions: orvantaShow.welcome.captions};
        })()""" % MARKED)
        check(caption["under"] and caption["inside"] and caption["height"] > 20
              and caption["pressed"] == "true", "the captions show under the page: %r" % caption)
        check(caption["text"] in caption["captions"]
              and caption["word"].lower() in caption["text"].lower(),
              "the caption is the sentence being heard: %r" % caption["text"])
        browser.evaluate("document.getElementById('cc').click()")
        check(browser.evaluate("document.getElementById('caption').hidden && "
                               "document.getElementById('page-region').getBoundingClientRect()"
                               ".height") == page_height, "CC again gives the page its room back")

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
        html_size = browser.evaluate_in_frame("getComputedStyle(document.body).fontSize")

        # A pause belongs to its page: whichever way another page is chosen,
        # it starts with Pause, and P pauses rather than resume nothing.
        def paused_then(way, row):
            browser.evaluate("document.getElementById('read').click()")
            browser.wait_for(VOICE + ".currentTime > 0.1 && !" + VOICE + ".paused")
            browser.evaluate("document.getElementById('pause').click()")
            check(browser.evaluate("!document.getElementById('resume').hidden"),
                  "Pause shows Resume (%s)" % way)
            if way == "button":
                browser.evaluate("document.getElementById('%s').click()"
                                 % ("next" if row else "back"))
            elif way == "list":
                browser.evaluate("document.querySelectorAll('nav button')[%d].click()" % row)
            else:
                browser.evaluate("document.activeElement.blur()")
                browser.key(*(("ArrowRight", "ArrowRight", 39) if row else
                              ("ArrowLeft", "ArrowLeft", 37)))
            shows(row)
            state = browser.evaluate("[document.getElementById('pause').hidden,"
                                     " document.getElementById('resume').hidden]")
            check(state == [False, True], "a page chosen by %s starts with Pause" % way)
            browser.evaluate("document.activeElement.blur()")
            browser.key("p", "KeyP", 80, "p")
            check(browser.evaluate("!document.getElementById('resume').hidden && "
                                   + VOICE + ".paused"), "P then pauses (%s)" % way)
            browser.evaluate("document.getElementById('resume').click()")

        paused_then("button", 1)
        paused_then("list", 0)
        paused_then("key", 1)
        browser.evaluate("document.getElementById('back').click()")
        shows(0)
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

        # A text page is drawn in a proportional type of an HTML page's size.
        text_type = browser.evaluate_in_frame("(() => { const s = getComputedStyle("
                                              "document.querySelector('pre'));"
                                              " return [s.fontFamily, s.fontSize]; })()")
        check("mono" not in text_type[0].lower() and text_type[1] == html_size,
              "the text page reads in %r, as the HTML pages' %s" % (text_type, html_size))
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
        start(phone, 390, 844)
        phone.wait_for(VOICE + ".currentTime > 0.2", timeout=30)
        measure = """(() => {
            const box = (id) => document.getElementById(id).getBoundingClientRect();
            const bar = [...document.querySelectorAll('.bar > *:not([hidden])')]
                .map((e) => e.getBoundingClientRect());
            const shown = [box('page-region'), box('caption')].filter((r) => r.height);
            return {narrow: document.getElementById('show').classList.contains('narrow'),
                wide: document.documentElement.scrollWidth,
                barInside: bar.every((r) => r.left >= 0 && r.right <= innerWidth + 0.5),
                oneRow: bar.every((r) => Math.abs(r.top - bar[0].top) < 1),
                page: box('page-region').height,
                inside: shown.every((r) => r.bottom <= innerHeight + 0.5),
                listBelowTitles: box('pages').top >= document.querySelector('.titles')
                    .getBoundingClientRect().bottom - 0.5};
        })()"""
        # As long a list as a class's project has: twelve pages.
        phone.evaluate("for (let i = 0; i < 12 - %d; i++) document.getElementById('pages')"
                       ".insertAdjacentHTML('beforeend', '<li><button type=\"button\">"
                       "A page with a long title</button></li>')" % len(expected["pages"]))
        for captions in (False, True):
            if captions:
                phone.evaluate("document.getElementById('cc').click()")
            layout = phone.evaluate(measure)
            check(layout["narrow"] and layout["wide"] <= 390 and layout["barInside"]
                  and layout["oneRow"] and layout["listBelowTitles"] and layout["inside"]
                  and layout["page"] >= 844 * 0.6,
                  "on a phone the page takes 60 %% of the height, the bar one row"
                  " (captions %s): %r" % ("on" if captions else "off", layout))
        if shots:
            phone.screenshot(shots + "-phone.png")
    finally:
        phone.close()


def run(checks):
    """Runs checks; a failed one is told and ends the script with 1."""
    try:
        checks()
    except (AssertionError, DevToolsError) as e:
        print("FAILED:", e)
        sys.exit(1)


if __name__ == "__main__":
    run(main)

"""A headless Chromium driven over its DevTools protocol, through the pipe it
offers (--remote-debugging-pipe), so nothing but the standard library is needed."""

import fcntl
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


class DevToolsError(Exception):
    pass


class Browser:
    """One Chromium with one page. send() waits for the answer; the events
    seen so far are kept in events."""

    def __init__(self, width=1280, height=900, extra_flags=(), autoplay=True, sound=False):
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            raise DevToolsError("chromium is not installed")
        self.profile = tempfile.mkdtemp(prefix="orvanta-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        flags = [
            chromium, "--headless", "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
            "--disable-gpu", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-extensions",
            "--window-size=%d,%d" % (width, height),
        ]
        if not sound:
            flags.append("--mute-audio")
        if autoplay:
            flags.append("--autoplay-policy=no-user-gesture-required")
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += list(extra_flags)

        def pipes():
            # Chromium reads fd 3 and writes fd 4; copies above both first, so
            # that neither end is overwritten by the other.
            high = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
                    for fd in (to_browser_read, from_browser_write)]
            os.dup2(high[0], 3)
            os.dup2(high[1], 4)

        self.process = subprocess.Popen(
            flags + ["about:blank"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=pipes, pass_fds=(3, 4))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._answers = {}
        self._answered = threading.Condition()
        self.events = queue.Queue()
        self.seen = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                if "id" in data:
                    with self._answered:
                        self._answers[data["id"]] = data
                        self._answered.notify_all()
                else:
                    self.seen.append(data)
                    self.events.put(data)
        with self._answered:
            self._answered.notify_all()

    def send(self, method, params=None, session=True, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._answered:
            while self._next_id not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or not self._reader.is_alive():
                    raise DevToolsError("no answer to " + method)
                self._answered.wait(left)
            answer = self._answers.pop(self._next_id)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def open_page(self):
        """Attaches to a new blank page; returns once its domains are on."""
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        for domain in ("Page", "Runtime", "Network"):
            self.send(domain + ".enable")

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=30):
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True,
        }, timeout=timeout)
        if "exceptionDetails" in result:
            raise DevToolsError("script failed: %s" % json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def evaluate_in_frame(self, expression, timeout=30):
        """Evaluates in the page's first frame, in a world of its own that
        shares the frame's document but none of its scripts' globals."""
        children = self.send("Page.getFrameTree")["frameTree"].get("childFrames", [])
        if not children:
            raise DevToolsError("the page has no frame")
        world = self.send("Page.createIsolatedWorld", {"frameId": children[0]["frame"]["id"]})
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True,
            "contextId": world["executionContextId"],
        }, timeout=timeout)
        if "exceptionDetails" in result:
            raise DevToolsError("script failed: %s" % json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20, interval=0.1, in_frame=False):
        """Evaluates until the answer is true; returns it, or raises. A script
        that fails (the document is not there yet) counts as false."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = (self.evaluate_in_frame if in_frame else self.evaluate)(expression)
            except DevToolsError:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError("timed out waiting for: " + expression)
            time.sleep(interval)

    def key(self, key, code, key_code, text=None):
        for kind in ("keyDown", "keyUp"):
            params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code}
            if text and kind == "keyDown":
                params["text"] = text
            self.send("Input.dispatchKeyEvent", params)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def screenshot(self, path, clip=None):
        import base64
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=1)
        data = self.send("Page.captureScreenshot", params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def requested_urls(self):
        return [e["params"]["request"]["url"] for e in self.seen
                if e.get("method") == "Network.requestWillBeSent"]

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except DevToolsError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

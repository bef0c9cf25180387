"""Headless Chromium and Firefox ESR driven alike, through WebDriver BiDi over a websocket.

Chromium comes through chromedriver (a session with webSocketUrl), Firefox through its own remote
agent (Debian packages no geckodriver); from the websocket on, one code path drives both: pages,
scripts, real key and pointer input held and let go with pauses, file inputs and downloads.
"""
import asyncio
import itertools
import json
import os
import shutil
import socket
import subprocess
import threading
import time
import urllib.request

import websockets

# WebDriver's key values for the keys the tests press.
KEYS = {
    "Enter": "\uE007", "Escape": "\uE00C", "Left": "\uE012", "Up": "\uE013", "Right": "\uE014",
    "Down": "\uE015", "Home": "\uE011", "End": "\uE010", "Tab": "\uE004", "Delete": "\uE017",
}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, timeout=60, step=0.05):
    end = time.time() + timeout
    while time.time() < end:
        value = what()
        if value:
            return value
        time.sleep(step)
    return what()


class BidiError(Exception):
    pass


class Connection:
    """One websocket to a BiDi endpoint, run on a thread of its own; send() waits for the answer."""

    def __init__(self, url):
        self._loop = asyncio.new_event_loop()
        self._thread = threading.Thread(target=self._loop.run_forever, daemon=True)
        self._thread.start()
        self._ids = itertools.count(1)
        self._waiting = {}
        self.events = []
        try:
            self._socket = self._run(self._open(url), 10)
        except BaseException:
            self._stop()
            raise
        self._reader = asyncio.run_coroutine_threadsafe(self._read(), self._loop)

    @staticmethod
    async def _open(url):
        return await websockets.connect(url, max_size=None, ping_interval=None)

    def _run(self, coroutine, timeout=None):
        return asyncio.run_coroutine_threadsafe(coroutine, self._loop).result(timeout)

    async def _read(self):
        try:
            async for text in self._socket:
                message = json.loads(text)
                waiter = self._waiting.pop(message.get("id"), None)
                if waiter is not None:
                    waiter.set_result(message)
                elif message.get("type") == "event":
                    self.events.append(message)
        except websockets.ConnectionClosed:
            pass
        for waiter in self._waiting.values():
            waiter.set_exception(BidiError("the browser closed the connection"))

    async def _send(self, message):
        waiter = self._loop.create_future()
        self._waiting[message["id"]] = waiter
        await self._socket.send(json.dumps(message))
        return await waiter

    def send(self, method, params=None, timeout=300):
        message = {"id": next(self._ids), "method": method, "params": params or {}}
        answer = self._run(self._send(message), timeout)
        if answer.get("type") == "error" or "error" in answer:
            raise BidiError("%s: %s: %s" % (method, answer.get("error"), answer.get("message")))
        return answer.get("result", {})

    def close(self):
        try:
            self._run(self._socket.close(), 10)
        except Exception:
            pass
        self._stop()

    def _stop(self):
        self._loop.call_soon_threadsafe(self._loop.stop)
        self._thread.join(10)
        if not self._thread.is_alive():
            self._loop.close()


class Browser:
    """A browser with one page; the launchers below make them."""

    name = "?"

    def __init__(self, connection, folder):
        self.bidi = connection
        self.folder = folder
        self.downloads = os.path.join(folder, "downloads")
        os.makedirs(self.downloads, exist_ok=True)
        self.context = self.bidi.send("browsingContext.getTree")["contexts"][0]["context"]
        self.bidi.send("session.subscribe", {"events": ["log.entryAdded"]})
        self.bidi.send("browser.setDownloadBehavior", {"downloadBehavior": {
            "type": "allowed", "destinationFolder": self.downloads}})

    # ---- Pages and scripts
    def open(self, url):
        self.bidi.send("browsingContext.navigate",
                       {"context": self.context, "url": url, "wait": "complete"})

    def run(self, body, *args):
        """Runs body (statements of an async function with `args`) in the page; what it returns
        comes back through JSON."""
        function = ("async (argsJson) => { const args = JSON.parse(argsJson); "
                    "const value = await (async () => { %s })(); "
                    "return value === undefined ? 'null' : JSON.stringify(value); }" % body)
        result = self.bidi.send("script.callFunction", {
            "functionDeclaration": function,
            "arguments": [{"type": "string", "value": json.dumps(list(args))}],
            "target": {"context": self.context}, "awaitPromise": True,
            "resultOwnership": "none"})
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise BidiError("script: %s" % details.get("text"))
        return json.loads(result["result"]["value"])

    def node(self, selector):
        """A reference to an element, for the commands that take one."""
        result = self.bidi.send("script.evaluate", {
            "expression": "document.querySelector(%s)" % json.dumps(selector),
            "target": {"context": self.context}, "awaitPromise": False,
            "resultOwnership": "root"})
        value = result.get("result", {})
        if value.get("type") != "node":
            raise BidiError("no element %s" % selector)
        return {"sharedId": value["sharedId"]}

    def before_every_page(self, source):
        """Runs source (a function body) in every page before its own scripts; returns an id for
        forget_before_every_page."""
        return self.bidi.send("script.addPreloadScript",
                              {"functionDeclaration": "() => { %s }" % source})["script"]

    def forget_before_every_page(self, script):
        self.bidi.send("script.removePreloadScript", {"script": script})

    # ---- Input: real presses, as a person's, held for as long as asked
    def actions(self, keys=(), pointer=()):
        sources = []
        if keys:
            sources.append({"type": "key", "id": "keyboard", "actions": list(keys)})
        if pointer:
            sources.append({"type": "pointer", "id": "mouse",
                            "parameters": {"pointerType": "mouse"}, "actions": list(pointer)})
        self.bidi.send("input.performActions", {"context": self.context, "actions": sources})

    @staticmethod
    def key(name):
        return KEYS.get(name, name)

    def key_down(self, *names):
        self.actions(keys=[{"type": "keyDown", "value": self.key(n)} for n in names])

    def key_up(self, *names):
        self.actions(keys=[{"type": "keyUp", "value": self.key(n)} for n in names])

    def hold(self, name, ms):
        self.actions(keys=[{"type": "keyDown", "value": self.key(name)},
                           {"type": "pause", "duration": ms},
                           {"type": "keyUp", "value": self.key(name)}])

    def press(self, *names):
        for n in names:
            self.hold(n, 30)

    def centre(self, selector):
        box = self.run("const r = document.querySelector(args[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        return int(box[0]), int(box[1])

    def click(self, selector, button=0, count=1):
        x, y = self.centre(selector)
        steps = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"}]
        for _ in range(count):
            steps += [{"type": "pointerDown", "button": button},
                      {"type": "pointerUp", "button": button}]
        self.actions(pointer=steps)

    def release_all(self):
        self.bidi.send("input.releaseActions", {"context": self.context})

    def set_files(self, selector, paths):
        self.bidi.send("input.setFiles", {"context": self.context,
                                          "element": self.node(selector), "files": list(paths)})

    def console(self):
        return [e["params"].get("text", "") for e in self.bidi.events
                if e.get("method") == "log.entryAdded"]

    def quit(self):
        raise NotImplementedError


class Chromium(Browser):
    name = "chromium"

    def __init__(self, folder, gl=False, language="ja"):
        """gl: with SwiftShader's GL, where a page gets WebGL (else no GPU at all). language:
        what navigator.languages holds (Japanese: the game's texts as designed)."""
        self.port = free_port()
        self.driver = subprocess.Popen(["/usr/bin/chromedriver", "--port=%d" % self.port],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        gpu = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"] if gl else ["--disable-gpu"]
        args = gpu + ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                "--window-size=1400,1100", "--user-data-dir=" + os.path.join(folder, "profile"),
                "--lang=" + language,
                # A test page is never in the background: timers and frames run at full pace.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows"]
        capabilities = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "webSocketUrl": True,
            "goog:chromeOptions": {"binary": "/usr/bin/chromium", "args": args,
                                   "prefs": {"intl.accept_languages": language}}}}}
        base = "http://127.0.0.1:%d" % self.port
        wait_for(lambda: self._status(base), timeout=30)
        request = urllib.request.Request(base + "/session", json.dumps(capabilities).encode(),
                                         {"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as answer:
            session = json.load(answer)["value"]
        self.session = base + "/session/" + session["sessionId"]
        super().__init__(Connection(session["capabilities"]["webSocketUrl"]), folder)

    @staticmethod
    def _status(base):
        try:
            with urllib.request.urlopen(base + "/status", timeout=2) as answer:
                return json.load(answer)["value"].get("ready", False)
        except OSError:
            return False

    def quit(self):
        try:
            urllib.request.urlopen(urllib.request.Request(self.session, method="DELETE"),
                                   timeout=30).close()
        except OSError:
            pass
        self.bidi.close()
        self.driver.terminate()
        self.driver.wait(30)


class Firefox(Browser):
    name = "firefox"

    # Nothing asks, nothing phones home.
    PREFS = {
        "browser.shell.checkDefaultBrowser": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.update.disabledForTesting": True,
        "browser.startup.homepage_override.mstone": "ignore",
    }

    def __init__(self, folder, gl=False, language="ja"):
        """gl: nothing to ask for; headless Firefox draws WebGL in software where it can.
        language: what navigator.languages holds (Japanese: the game's texts as designed)."""
        profile = os.path.join(folder, "profile")
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for key, value in dict(self.PREFS, **{"intl.accept_languages": language}).items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(key), json.dumps(value)))
        self.port = free_port()
        env = dict(os.environ, MOZ_HEADLESS_WIDTH="1400", MOZ_HEADLESS_HEIGHT="1100")
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--remote-debugging-port=%d" % self.port,
             "--profile", profile, "--window-size=1400,1100"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            url = "ws://127.0.0.1:%d/session" % self.port
            connection = wait_for(lambda: self._connect(url), timeout=60, step=0.2)
            if not connection:
                raise BidiError("Firefox's remote agent never answered on " + url)
            connection.send("session.new", {"capabilities": {}})
            super().__init__(connection, folder)
        except BaseException:
            self.process.kill()
            self.process.wait(30)
            raise

    @staticmethod
    def _connect(url):
        try:
            return Connection(url)
        except (OSError, asyncio.TimeoutError, websockets.InvalidHandshake):
            return None

    def quit(self):
        try:
            self.bidi.send("browser.close", timeout=30)
        except Exception:
            pass
        self.bidi.close()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(30)


def available():
    """The browsers this machine has, by name."""
    found = {}
    if shutil.which("chromium") and os.path.exists("/usr/bin/chromedriver"):
        found["chromium"] = Chromium
    if shutil.which("firefox-esr"):
        found["firefox"] = Firefox
    return found

#!/usr/bin/python3
"""The browser build in headless Chromium and Firefox ESR: the page served from 127.0.0.1 as a
player gets it, played with real key presses and clicks (WebDriver BiDi, tests/web/bidi.py). Every
test runs in both browsers; Firefox replays a few of the regression demos, Chromium all of them.

The browsers are set to Japanese, so the page shows the game's texts as designed, except for the
English tests.

Usage: web_test.py SITE SOURCE DESKTOP_EXE [BROWSER...]
  SITE         the folder make web writes (index.html, index.js, index.wasm, index.data)
  SOURCE       the source tree (the regression demos and their stored end states)
  DESKTOP_EXE  the desktop build's executable, for the pictures to compare with
  BROWSER      chromium, firefox (default: both)
"""
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bidi  # noqa: E402
from bidi import wait_for  # noqa: E402

SITE, SOURCE, DESKTOP = (os.path.abspath(a) for a in sys.argv[1:4])
BROWSERS = sys.argv[4:] or ["chromium", "firefox"]
DEMOS = os.path.join(SOURCE, "tests", "regression", "demos")
EXPECTED = os.path.join(SOURCE, "tests", "regression", "expected")
ICONS = os.path.join(os.path.dirname(DESKTOP), "icons", "hicolor")


class Handler(http.server.SimpleHTTPRequestHandler):
    """The site, the regression demos under /demos/ and a test's own files under /files/. The
    page may come in two parts, its script first (the program then starts before the document
    is read); or the script may come late (the document is read before it starts)."""

    files = None          # the folder served under /files/
    split_document = 0.0  # seconds between the page's script tag and the rest of the page
    late_script = 0.0     # seconds index.js waits

    def translate_path(self, path):
        path = path.split("?", 1)[0]
        if path.startswith("/demos/"):
            return os.path.join(DEMOS, os.path.basename(path))
        if path.startswith("/files/") and self.files:
            return os.path.join(self.files, os.path.basename(path))
        return super().translate_path(path)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/index.js" and Handler.late_script:
            time.sleep(Handler.late_script)
        if path in ("/", "/index.html") and Handler.split_document:
            with open(os.path.join(SITE, "index.html"), "rb") as f:
                page = f.read()
            cut = page.index(b"</script>", page.index(b'src="index.js"')) + len(b"</script>")
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(page[:cut] + b" " * 2048)  # past the parser's first chunk
            self.wfile.flush()
            time.sleep(Handler.split_document)
            self.wfile.write(page[cut:])
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve():
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=SITE))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def desktop_picture(demo, ticks, folder):
    """The desktop build's window picture after `ticks` ticks of `demo`."""
    out = os.path.join(folder, "desktop-%s-%d.png" % (os.path.basename(demo), ticks))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy",
               HOME=folder, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder,
               LC_ALL="C.UTF-8", LANG="C.UTF-8", LANGUAGE="")
    subprocess.run([DESKTOP, "--play", demo, "--ticks", str(ticks), "--screenshot", out,
                    "--settings", os.path.join(folder, "none.INI")],
                   env=env, check=True, timeout=120, stdout=subprocess.DEVNULL)
    return Image.open(out).convert("RGB")


def differing_share(a, b, tolerance):
    """The share of pixels where any channel differs by more than tolerance."""
    assert a.size == b.size, (a.size, b.size)
    differing = 0
    for p, q in zip(a.getdata(), b.getdata()):
        if max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2])) > tolerance:
            differing += 1
    return differing / (a.size[0] * a.size[1])


# A pad the page sees through the Gamepad API, nothing pressed, whose motors write down each
# shake it is asked for.
FAKE_PAD = """
    window.orvalisShakes = [];
    const pad = {
        id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
        buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
        axes: [0, 0, 0, 0], timestamp: 0,
        vibrationActuator: {
            type: "dual-rumble",
            playEffect(kind, params) {
                window.orvalisShakes.push({kind, ...params});
                return Promise.resolve("complete");
            },
        },
    };
    navigator.getGamepads = () => [pad, null, null, null];
"""


class PageTests:
    """The tests; a subclass per browser names it and the demos it replays."""

    browser_name = None
    demos = None  # None: every regression demo

    @classmethod
    def setUpClass(cls):
        cls.server = serve()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.folder = tempfile.mkdtemp(prefix="orvalis-web-%s-" % cls.browser_name)
        Handler.files = os.path.join(cls.folder, "files")
        os.makedirs(Handler.files)
        with open(os.path.join(Handler.files, "blank.html"), "w") as f:
            f.write("<!doctype html><title>blank</title>")
        try:
            cls.browser = bidi.available()[cls.browser_name](os.path.join(cls.folder, "browser"))
        except BaseException:
            cls.server.shutdown()
            shutil.rmtree(cls.folder, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.quit()
        finally:
            cls.server.shutdown()
            Handler.files = None
            shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        Handler.split_document = Handler.late_script = 0.0
        self.b = self.browser
        self.forget_storage()

    def tearDown(self):
        self.b.release_all()

    # ---- The page
    def forget_storage(self):
        """Every test starts as a first visit: the browser's storage for the page emptied, from a
        page of the same origin that holds none of it open."""
        self.b.open(self.base + "files/blank.html")
        self.js("for (const d of await indexedDB.databases()) {"
                "  await new Promise((done) => {"
                "    const q = indexedDB.deleteDatabase(d.name);"
                "    q.onsuccess = q.onerror = q.onblocked = done; }); }")

    def open(self, query=""):
        self.b.open(self.base + "index.html" + query)

    def js(self, body, *args):
        return self.b.run(body, *args)

    def ticks(self):
        return self.js("return typeof Module != 'undefined' && Module.calledRun ? "
                       "Module._orvalis_ticks() : 0")

    def state(self):
        text = self.js("return typeof Module != 'undefined' && Module.calledRun ? "
                       "UTF8ToString(Module._orvalis_state_dump()) : ''")
        return json.loads(text) if text else None

    def open_game(self, query=""):
        """The page, once the game runs."""
        self.open(query)
        self.assertTrue(wait_for(lambda: self.ticks() > 2, timeout=60), "the game never ran")

    def shown(self, selector):
        return self.js("const e = document.querySelector(args[0]);"
                       "return !!e && e.getClientRects().length > 0 && "
                       "getComputedStyle(e).visibility != 'hidden';", selector)

    def wait_shown(self, selector, timeout=10, shown=True):
        return wait_for(lambda: self.shown(selector) == shown, timeout=timeout)

    def replay(self, name, ticks=None):
        query = "?play=demos/%s.txt" % name + ("&ticks=%d" % ticks if ticks else "")
        self.open(query)
        return wait_for(lambda: self.js(
            "return document.getElementById('state-dump').textContent"), timeout=300)

    def settings_file(self):
        return self.js("return new TextDecoder().decode(FS.readFile(Module.orvalisSettingsPath))")

    def put_settings_file(self, text, reopen=True):
        """A settings file (text, or the bytes of a desktop's file) put in through the page's
        upload link (the page starts again)."""
        path = os.path.join(self.folder, "upload.INI")
        with open(path, "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode())
        if reopen:
            self.open_game()
        self.js("window.orvalisBeforeUpload = true")
        self.b.set_files("#settings-upload", [path])

        def reloaded():
            try:
                return not self.js("return !!window.orvalisBeforeUpload") and self.ticks() > 2
            except bidi.BidiError:
                return False  # between the two pages
        self.assertTrue(wait_for(reloaded, timeout=60), "the upload never reloaded the page")

    def in_battle(self):
        """From the title into the first mission's battle: Enter, and on through the story."""
        self.b.press("Enter")

        def battle():
            if self.state()["GameState"] == 1:
                return True
            self.b.press("Enter")
            return False
        self.assertTrue(wait_for(battle, timeout=60, step=0.3), self.state()["GameState"])

    def wait_state(self, test, timeout=10):
        return wait_for(lambda: test(self.state()), timeout=timeout)

    def choose_on_the_title(self, choice):
        """Right until the title's cursor rests on choice, each press waited for on the game's
        state (a press the title was not yet listening for is made again)."""
        for _ in range(4):
            before = self.state()["MenuChoice"]
            if before == choice:
                return
            self.b.press("Right")
            wait_for(lambda: self.state()["MenuChoice"] != before, timeout=5)
        self.assertEqual(self.state()["MenuChoice"], choice)

    # ---- Tests
    def test_regression_demos_end_in_the_stored_states(self):
        names = sorted(f[:-4] for f in os.listdir(DEMOS) if f.endswith(".txt"))
        self.assertGreaterEqual(len(names), 20)
        for name in self.demos or names:
            with self.subTest(demo=name):
                with open(os.path.join(EXPECTED, name + ".json"), encoding="utf-8") as f:
                    expected = f.read()
                self.assertEqual(self.replay(name), expected)

    def test_the_title_runs_at_once_and_a_key_starts_a_battle(self):
        self.open_game()
        self.assertEqual(self.state()["GameState"], 0)
        self.assertIn("Sound starts", self.js("return document.getElementById('sound-note')"
                                              ".textContent"))
        # A Japanese browser gets the texts as designed.
        self.assertEqual(self.js("return document.documentElement.lang"), "ja")
        self.assertEqual(self.js("return document.querySelector('#splash .wait').textContent"),
                         "少々お待ちください")
        self.in_battle()
        # Where the browser has a sound device (headless Firefox here has none: its audio stays
        # suspended), the key press started the sound and the note went.
        if self.js("return Module.orvalisAudio ? Module.orvalisAudio.state : ''") == "running":
            self.assertEqual(self.js("return document.getElementById('sound-note')"
                                     ".textContent"), "", "a key press starts the sound")

    def test_every_control_works_whichever_loads_first(self):
        for order in ("script first", "document first"):
            with self.subTest(order=order):
                self.forget_storage()
                if order == "script first":
                    Handler.split_document = 2.0
                else:
                    Handler.late_script = 1.5
                self.open_game()
                Handler.split_document = Handler.late_script = 0.0
                self.assertEqual(self.js("return Module.orvalisLoadedAt") == "loading",
                                 order == "script first")
                # The right-click menu, the double click, the two settings links.
                self.b.click("#screen", button=2)
                self.assertTrue(self.wait_shown("#PopupMenu1"), "no menu on a right click")
                self.b.click("#sound-note")
                self.assertTrue(self.wait_shown("#PopupMenu1", shown=False))
                self.b.click("#screen", count=2)
                self.assertTrue(self.wait_shown("#Form4"), "no options on a double click")
                self.b.click("#Form4-Button2")
                self.assertTrue(self.wait_shown("#Form4", shown=False))
                self.b.click("#settings-download")
                self.assertTrue(self.wait_shown("#error"), "the download link does nothing")
                self.assertIn("no settings file yet", self.js(
                    "return document.getElementById('error-text').textContent"))
                self.b.click("#error-ok")
                self.assertTrue(self.wait_shown("#error", shown=False))
                self.put_settings_file("[Timer]\r\nInterval=61\r\n", reopen=False)
                self.assertEqual(self.state()["Settings"]["Interval"], 61, "upload")

    def test_the_right_click_menu_runs_option_and_pause(self):
        self.open_game()
        self.in_battle()
        self.b.click("#screen", button=2)
        self.assertTrue(self.wait_shown("#PopupMenu1"))
        self.assertFalse(self.js("return document.getElementById('PopupMenu1-Pause1')"
                                 ".classList.contains('off')"), "Pause is offered in a battle")
        self.b.click("#PopupMenu1-Pause1")
        self.assertTrue(self.wait_state(lambda s: s["GameState"] == 3), "Pause did not pause")
        self.assertTrue(self.wait_shown("#PopupMenu1", shown=False))
        self.b.click("#screen", button=2)
        self.assertTrue(self.wait_shown("#PopupMenu1"))
        self.assertEqual(self.js("return document.getElementById('PopupMenu1-Pause1')"
                                 ".getAttribute('aria-checked')"), "true", "Pause is checked")
        self.b.click("#PopupMenu1-Pause1")
        self.assertTrue(self.wait_state(lambda s: s["GameState"] == 1), "Pause again runs it")
        self.b.click("#screen", button=2)
        self.b.click("#PopupMenu1-Option")
        self.assertTrue(self.wait_shown("#Form4"), "Option opens the options")
        self.b.press("Escape")
        self.assertTrue(self.wait_shown("#Form4", shown=False))
        self.assertEqual(self.state()["GameState"], 1)

    def test_a_double_click_opens_the_options(self):
        self.open_game()
        # The page's first click starts the sound, which may take the browser half a second:
        # a driver that sends the second click only after the first was handled would make two
        # single clicks of a double one.
        self.b.click("#sound-note")
        self.b.click("#screen", count=2)
        self.assertTrue(self.wait_shown("#Form4"))
        self.b.click("#Form4-Button2")
        self.assertTrue(self.wait_shown("#Form4", shown=False))

    def test_download_gives_the_settings_file_and_upload_puts_one_in(self):
        text = "[Rank]\r\nPoint0=200\r\nStage0=3\r\nName0=TOP\r\n[Timer]\r\nInterval=41\r\n"
        self.put_settings_file(text)
        self.assertEqual(self.state()["RankTable"][0], {"Point": 200, "Stage": 3, "Name": "TOP"})
        self.assertEqual(self.state()["Settings"]["Interval"], 41)
        for f in os.listdir(self.b.downloads):
            os.remove(os.path.join(self.b.downloads, f))
        self.b.click("#settings-download")
        name = os.path.basename(self.js("return Module.orvalisSettingsPath"))
        path = os.path.join(self.b.downloads, name)
        self.assertTrue(wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                                 timeout=20), os.listdir(self.b.downloads))
        with open(path, "rb") as f:
            self.assertEqual(f.read(), text.encode())

    def test_the_ranking_survives_a_reload(self):
        self.put_settings_file("[Rank]\r\nPoint0=200\r\nName0=TOP\r\n")
        self.assertEqual(self.state()["RankTable"][0]["Name"], "TOP")
        # The game writes the file itself on OK in the options dialog; the write is saved.
        self.b.press("o")
        self.assertTrue(self.wait_shown("#Form4"))
        saved = self.js("return Module.orvalisSaved || 0")
        self.b.click("#Form4-Button1")
        self.assertTrue(wait_for(lambda: self.js(
            "return (Module.orvalisSaved || 0) > args[0]", saved), timeout=10))
        self.open_game()
        self.assertEqual(self.state()["RankTable"][0]["Name"], "TOP")
        self.assertEqual(self.state()["RankTable"][0]["Point"], 200)

    def test_the_volume_slider_of_the_options_reaches_the_settings_file(self):
        self.put_settings_file("[Volume]\r\nEffects=60\r\n")

        def options():
            self.b.press("o")
            self.assertTrue(self.wait_shown("#Form4"))
            return [self.js("return document.getElementById('Form4-TrackBar1').getAttribute(args[0])",
                            a) for a in ("min", "max")] + [
                self.js("return document.getElementById('Form4-TrackBar1').value")]

        # Shown as the file has it; moved by keys, as a player would; OK writes it at once.
        self.assertEqual(options(), ["0", "100", "60"])
        self.js("document.getElementById('Form4-TrackBar1').focus()")
        self.b.press("Home", *["Right"] * 25)
        saved = self.js("return Module.orvalisSaved || 0")
        self.b.click("#Form4-Button1")
        self.assertTrue(wait_for(lambda: self.js(
            "return (Module.orvalisSaved || 0) > args[0]", saved), timeout=10))
        self.assertIn("[Volume]\r\nEffects=25\r\n", self.settings_file())

        # Cancel keeps it.
        self.open_game()
        self.assertEqual(options()[2], "25")
        self.js("document.getElementById('Form4-TrackBar1').focus()")
        self.b.press("End")
        self.b.click("#Form4-Button2")
        self.assertTrue(self.wait_shown("#Form4", shown=False))
        self.assertIn("[Volume]\r\nEffects=25\r\n", self.settings_file())

    # ---- Keys let go of while a dialog is open are let go of in the game
    def test_enter_held_on_the_titles_option_opens_the_dialog_once(self):
        for answer in ("#Form4-Button2", "#Form4-Button1", "Escape"):
            with self.subTest(answer=answer):
                self.open_game()
                self.assertTrue(self.wait_state(lambda s: s["IntroCountdown"] <= 40))
                self.choose_on_the_title(2)
                self.b.hold("Enter", 120)
                self.assertTrue(self.wait_shown("#Form4"))
                if answer.startswith("#"):
                    self.b.click(answer)
                else:
                    self.b.press(answer)
                self.assertTrue(self.wait_shown("#Form4", shown=False))
                ticks = self.ticks()
                wait_for(lambda: self.ticks() > ticks + 25)
                self.assertFalse(self.shown("#Form4"), "it opened again")

    def test_a_key_let_go_of_while_the_options_are_open_is_let_go_of_in_the_game(self):
        self.open_game()
        self.in_battle()
        self.b.key_down("Left")
        self.assertTrue(self.wait_state(lambda s: s["TurnInput"] == 1))
        self.b.press("o")
        self.assertTrue(self.wait_shown("#Form4"))
        self.b.key_up("Left")
        self.b.click("#Form4-Button2")
        self.assertTrue(self.wait_shown("#Form4", shown=False))
        ticks = self.ticks()
        wait_for(lambda: self.ticks() > ticks + 10)
        self.assertEqual(self.state()["TurnInput"], 0, "the ship keeps turning")

    def test_keys_let_go_of_in_the_name_entry_do_not_fire_in_the_next_mission(self):
        self.open_game()
        self.in_battle()
        self.b.key_down("m", "Up")
        # Lasers at full throttle until something is hit, then the ship is given up; the keys
        # held over the menu count again once pressed again, and hold on into the name entry.
        self.assertTrue(self.wait_state(lambda s: s["Score"] > 0, timeout=120), "no score")
        self.b.click("#screen", button=2)
        self.b.click("#PopupMenu1-GameOver1")
        self.b.key_up("m", "Up")
        self.b.key_down("m", "Up")
        self.assertTrue(self.wait_shown("#Form3", timeout=60), "no name entry")
        self.b.key_up("m", "Up")
        # A Japanese name, as an input method hands it to the field, then Enter.
        self.js("const edit = document.getElementById('Form3-Edit1'); edit.focus();"
                "edit.value = 'テストAB';"
                "edit.dispatchEvent(new InputEvent('input', {bubbles: true}));")
        self.b.press("Enter")
        self.assertTrue(self.wait_shown("#Form3", shown=False))
        # The continue goes on into the next battle.
        self.assertTrue(self.wait_state(lambda s: s["GameState"] == 1, timeout=60),
                        self.state()["GameState"])
        for _ in range(10):
            s = self.state()
            self.assertEqual((s["FireInput"], s["ThrottleInput"]), (0, 0))
            time.sleep(0.1)
        # The name is kept in CP932 as the desktop keeps it, and comes back after a reload.
        self.assertTrue(wait_for(lambda: "テストAB".encode("cp932") in self.settings_bytes(),
                                 timeout=10), self.settings_bytes())
        self.open_game()
        self.assertIn("テストAB", [entry["Name"] for entry in self.state()["RankTable"]])

    def settings_bytes(self):
        return base64.b64decode(self.js(
            "let text = ''; for (const b of FS.readFile(Module.orvalisSettingsPath)) {"
            "  text += String.fromCharCode(b); } return btoa(text);"))

    def test_a_desktop_files_japanese_name_shows_and_goes_back_out_byte_for_byte(self):
        name = "テスト".encode("cp932")
        self.put_settings_file(b"[Rank]\r\nPoint0=200\r\nName0=" + name + b"\r\n")
        self.assertEqual(self.state()["RankTable"][0]["Name"], "テスト")
        # Written back by the page (OK in the options writes the file): the same bytes.
        self.b.press("o")
        self.assertTrue(self.wait_shown("#Form4"))
        saved = self.js("return Module.orvalisSaved || 0")
        self.b.click("#Form4-Button1")
        self.assertTrue(wait_for(lambda: self.js(
            "return (Module.orvalisSaved || 0) > args[0]", saved), timeout=10))
        self.assertIn(b"Name0=" + name + b"\r\n", self.settings_bytes())

    # ---- The dialogs and the menu, built from the program's one description of them
    def text(self, selector):
        return self.js("return document.querySelector(args[0]).textContent", selector)

    def repeat_key(self, key, code=None, times=6):
        """A held key's auto-repeat, as the system sends it to the focused element (a key the
        driver holds down does not repeat). True when the page cancelled every repeat, so none
        of them typed a character or pressed a button."""
        cancelled = True
        for _ in range(times):
            cancelled = not self.js(
                "return document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {key: "
                "args[0], code: args[1], repeat: true, bubbles: true, cancelable: true}))",
                key, code or key) and cancelled
            time.sleep(0.05)
        return cancelled

    def test_a_held_enter_answers_neither_the_options_nor_the_menu(self):
        self.open_game()
        self.in_battle()
        # Firing with Enter, the options opened by their key: Enter is still held, repeating.
        self.b.key_down("Enter")
        self.b.press("o")
        self.assertTrue(self.wait_shown("#Form4"))
        self.repeat_key("Enter")
        time.sleep(0.3)
        self.assertTrue(self.shown("#Form4"), "the held Enter answered the options")
        self.b.key_up("Enter")
        self.b.press("Enter")  # pressed afresh: OK
        self.assertTrue(self.wait_shown("#Form4", shown=False), "a fresh Enter is no OK")
        # The menu opened with Enter held: nothing is picked; let go of, Down and Enter pick
        # its first item.
        self.b.key_down("Enter")
        self.b.click("#screen", button=2)
        self.assertTrue(self.wait_shown("#PopupMenu1"))
        self.repeat_key("Enter")
        time.sleep(0.3)
        self.assertTrue(self.shown("#PopupMenu1"), "the held Enter closed the menu")
        self.assertFalse(self.shown("#Form4"), "the held Enter picked Opiton(O)")
        self.b.key_up("Enter")
        self.b.press("Down", "Enter")
        self.assertTrue(self.wait_shown("#Form4"), "a fresh Down and Enter pick no Opiton(O)")
        self.b.press("Escape")
        self.assertTrue(self.wait_shown("#Form4", shown=False))

    def test_keys_held_into_the_name_entry_neither_answer_nor_type(self):
        self.open_game()
        self.in_battle()
        self.b.key_down("Enter", "Up")
        self.assertTrue(self.wait_state(lambda s: s["Score"] > 0, timeout=120), "no score")
        self.b.click("#screen", button=2)
        self.b.click("#PopupMenu1-GameOver1")
        # Let go of over the menu and pressed again (Enter and the lasers' M): held into the
        # name entry, repeating.
        self.b.key_up("Enter", "Up")
        self.b.key_down("Enter", "m")
        self.assertTrue(self.wait_shown("#Form3", timeout=60), "no name entry")
        self.assertTrue(self.repeat_key("Enter"), "a repeat of the held Enter went through")
        self.assertTrue(self.repeat_key("m", "KeyM"), "a repeat of the held M went through")
        time.sleep(0.3)
        self.assertTrue(self.shown("#Form3"), "the held Enter answered the name entry")
        self.assertEqual(self.js("return document.getElementById('Form3-Edit1').value"), "")
        self.b.key_up("Enter", "m")
        self.b.press("A", "C", "E", "Enter")
        self.assertTrue(self.wait_shown("#Form3", shown=False))
        self.assertIn("ACE", [entry["Name"] for entry in self.state()["RankTable"]])

    def test_the_key_page_rebinds_by_one_click_and_the_how_to_page_follows(self):
        self.open_game()
        self.b.press("o")
        self.assertTrue(self.wait_shown("#Form4"))
        self.assertEqual(self.text("#Form4-TabSheet2-tab"), "操作方法")
        self.b.click("#Form4-TabSheet3-tab")
        lasers = "#Form4-KeyTable td[data-row='6'][data-column='0']"
        self.assertEqual(self.text(lasers), "M")
        # The pad's column beside the keys.
        self.assertEqual(self.text("#Form4-KeyTable th:nth-child(4)"), "パッド")
        self.assertEqual(self.text("#Form4-KeyTable td[data-row='6'][data-column='2']"), "A")
        self.b.click(lasers)
        self.assertEqual(self.text("#Form4-KeyStatus"),
                         "新しいキーを押してください（Escでキャンセル）")
        self.b.press(",")
        self.assertEqual(self.text(lasers), ",")
        self.b.click("#Form4-TabSheet2-tab")
        self.assertEqual(self.text("#Form4-Memo1").split("\n")[7],
                         "  レーザー発射： [,] ｏｒ [Ｘ]")
        # The pad's shake is beside the keys; OK writes both at once.
        self.b.click("#Form4-TabSheet3-tab")
        self.assertTrue(self.js("return document.getElementById('Form4-CheckBox6-box').checked"))
        self.b.click("#Form4-CheckBox6-box")
        saved = self.js("return Module.orvalisSaved || 0")
        self.b.click("#Form4-Button1")
        self.assertTrue(wait_for(lambda: self.js(
            "return (Module.orvalisSaved || 0) > args[0]", saved), timeout=10))
        self.assertIn("[Pad]\r\nRumble=False\r\n", self.settings_file())
        self.assertIn("Lasers=59 53 A\r\n", self.settings_file())

    def test_the_pad_drives_the_menu_and_the_dialogs(self):
        script = self.b.before_every_page(FAKE_PAD + """
            window.orvalisPadPress = async (button) => {
                pad.buttons[button].pressed = true;
                await new Promise((done) => setTimeout(done, 150));
                pad.buttons[button].pressed = false;
                await new Promise((done) => setTimeout(done, 150));
            };""")
        try:
            self.open_game()
            press = lambda *buttons: [self.js("await window.orvalisPadPress(args[0])", b)
                                      for b in buttons]
            A, B, Y, LB, RB, DOWN = 0, 1, 3, 4, 5, 13
            press(Y)  # the menu, its first item active
            self.assertTrue(self.wait_shown("#PopupMenu1"))
            self.assertTrue(self.js("return document.getElementById('PopupMenu1-Option')"
                                    ".classList.contains('active')"))
            press(A)
            self.assertTrue(self.wait_shown("#Form4"), "A did not pick Opiton(O)")
            press(RB, RB)  # to the key page
            self.assertTrue(self.wait_shown("#Form4-TabSheet3"))
            press(LB)
            self.assertTrue(self.wait_shown("#Form4-TabSheet2"))
            press(B)
            self.assertTrue(self.wait_shown("#Form4", shown=False), "B did not cancel")
            self.assertEqual(self.state()["GameState"], 0)
            press(Y, DOWN, B)  # the menu again, a step, and closed
            self.assertTrue(self.wait_shown("#PopupMenu1", shown=False))
            self.assertFalse(self.shown("#Form4"))
        finally:
            self.b.forget_before_every_page(script)

    # ---- The page around the game
    def test_the_bar_under_the_picture_never_moves(self):
        self.open_game()
        where = "return ['settings-download', 'settings-upload'].map(" \
                "(id) => document.getElementById(id).closest('#bar > *')" \
                ".getBoundingClientRect().left)"
        before = self.js(where)
        # The note goes once the sound starts (not in every headless browser), and says so when
        # the game has ended.
        self.js("document.getElementById('sound-note').textContent = ''")
        self.assertEqual(self.js(where), before)
        self.js("Module.orvalisEnded()")
        self.assertEqual(self.js(where), before)

    def test_blocked_storage_is_said_once_and_the_game_runs(self):
        script = self.b.before_every_page(
            "Object.defineProperty(window, 'indexedDB', {get() {"
            "throw new DOMException('The operation is insecure.', 'SecurityError'); }});")
        try:
            self.open_game()
            note = self.js("return document.getElementById('storage-note').textContent")
            self.assertIn("settings and ranking will not be kept", note)
            self.b.press("o")
            self.assertTrue(self.wait_shown("#Form4"))
            self.b.click("#Form4-Button1")  # writes the settings file: no second word of it
            self.assertTrue(self.wait_shown("#Form4", shown=False))
            time.sleep(0.5)
            self.assertEqual(self.js("return document.body.textContent.split("
                                     "'will not be kept').length - 1"), 1)
            self.assertGreater(self.ticks(), 2)
        finally:
            self.b.forget_before_every_page(script)

    def test_a_replay_that_cannot_play_says_why_over_the_picture(self):
        with open(os.path.join(Handler.files, "damaged.txt"), "w") as f:
            f.write("# format: 1\n# behaviour: 1\n# mission: 13\nM\n")
        cases = [
            ("?play=demos/flight_lasers.txt&ticks=abc", "ticks needs a number of ticks"),
            ("?play=demos/flight_lasers.txt&ticks=-5", "not '-5'"),
            ("?play=demos/flight_lasers.txt&ticks=0", "not '0'"),
            ("?play=demos/flight_lasers.txt&ticks=99999999999999999999", "ticks needs"),
            ("?play=demos/no_such_demo.txt", "cannot fetch"),
            ("?play=files/damaged.txt", "mission"),
        ]
        for query, says in cases:
            with self.subTest(query=query):
                self.open(query)
                self.assertTrue(self.wait_shown("#play-error", timeout=30))
                text = self.js("return document.getElementById('play-error').textContent")
                self.assertIn(says, text)
                # Over the picture.
                inside = self.js(
                    "const e = document.getElementById('play-error').getBoundingClientRect();"
                    "const c = document.getElementById('screen').getBoundingClientRect();"
                    "return e.left >= c.left && e.right <= c.right && e.top >= c.top && "
                    "e.bottom <= c.bottom;")
                self.assertTrue(inside)
                self.assertEqual(self.js(
                    "return document.getElementById('state-dump').textContent"), "")
        # A good count still plays.
        self.assertIn('"GameState"', self.replay("flight_lasers", 40))

    def test_a_hit_shakes_the_pad_through_the_gamepad_api(self):
        script = self.b.before_every_page(FAKE_PAD)
        try:
            self.open_game()
            self.in_battle()
            shield = self.state()["Shield"]
            # Sitting still in the first battle, the ship is hit before long.
            self.assertTrue(self.wait_state(lambda s: s["Shield"] < shield, timeout=180),
                            "never hit")
            shakes = wait_for(lambda: self.js("return window.orvalisShakes"), timeout=5)
            self.assertTrue(shakes)
            self.assertEqual(shakes[0], {"kind": "dual-rumble", "duration": 150,
                                         "strongMagnitude": 0x6000 / 65535,
                                         "weakMagnitude": 0xA000 / 65535})
        finally:
            self.b.forget_before_every_page(script)

    def test_the_page_carries_the_games_icon(self):
        self.open_game()
        href = self.js("return document.querySelector(\"link[rel='icon']\").href")
        data = self.js("const r = await fetch(args[0]); const b = new Uint8Array(await "
                       "r.arrayBuffer()); let s = ''; for (const x of b) s += "
                       "String.fromCharCode(x); return [r.status, r.headers.get('content-type'),"
                       " btoa(s)];", href)
        self.assertEqual(data[0], 200)
        self.assertEqual(data[1], "image/png")
        with open(os.path.join(ICONS, "32x32", "apps", "org.orvalis.orvalis.png"), "rb") as f:
            self.assertEqual(base64.b64decode(data[2]), f.read())

    def test_a_fast_screen_still_gives_fifty_ticks_a_second(self):
        # A 144 Hz screen: animation frames every 6.9 ms.
        script = self.b.before_every_page(
            "window.requestAnimationFrame = (callback) =>"
            " setTimeout(() => callback(performance.now()), 1000 / 144);")
        try:
            self.open_game()
            wait_for(lambda: self.ticks() > 20)
            first, start = self.ticks(), time.time()
            time.sleep(3)
            rate = (self.ticks() - first) / (time.time() - start)
        finally:
            self.b.forget_before_every_page(script)
        # Ungated, the game would run a tick per frame (about 144 a second); a gate that lost
        # the grid would fall to every other tick (25). A loaded machine may deliver fewer
        # frames than asked for, and the game never catches up on purpose: the floor allows it.
        self.assertGreater(rate, 38)
        self.assertLess(rate, 55)

    def test_pictures_match_the_desktop_build_outside_text(self):
        # The fonts are rasterised differently: text pixels may differ, nothing else.
        for demo, ticks in (("full_game", 40), ("flight_lasers", 150)):
            with self.subTest(demo=demo):
                self.replay(demo, ticks)
                url = self.js("return document.getElementById('screen').toDataURL('image/png')")
                web = Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert(
                    "RGB")
                desktop = desktop_picture(os.path.join(DEMOS, demo + ".txt"), ticks,
                                          self.folder)
                share = differing_share(web, desktop, 24)
                print("%s, %s: %.2f %% of the pixels differ" % (self.browser_name, demo,
                                                               100 * share), file=sys.stderr)
                self.assertLess(share, 0.03)


class WebGLTests:
    """The page in a browser that has WebGL: the picture goes through a texture, and shows what
    the 2D canvas shows."""

    browser_name = None

    @classmethod
    def setUpClass(cls):
        cls.server = serve()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.folder = tempfile.mkdtemp(prefix="orvalis-webgl-%s-" % cls.browser_name)
        try:
            cls.browser = bidi.available()[cls.browser_name](os.path.join(cls.folder, "browser"),
                                                             gl=True)
        except BaseException:
            cls.server.shutdown()
            shutil.rmtree(cls.folder, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.quit()
        finally:
            cls.server.shutdown()
            shutil.rmtree(cls.folder, ignore_errors=True)

    def shown(self, query):
        self.browser.open(self.base + "index.html?play=demos/flight_lasers.txt&ticks=150" + query)
        wait_for(lambda: self.browser.run(
            "return document.getElementById('state-dump').textContent"), timeout=240)
        url = self.browser.run("return document.getElementById('screen').toDataURL('image/png')")
        return (self.browser.run("return Module.orvalisPresenter"),
                Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB"))

    def test_webgl_shows_the_same_picture_as_the_2d_canvas(self):
        presenter, webgl = self.shown("&present=webgl")
        self.assertEqual(presenter, "webgl", "a browser with WebGL gets it when asked")
        presenter, canvas = self.shown("")
        self.assertEqual(presenter, "2d", "WebGL in software costs more than the 2D canvas")
        self.assertEqual(webgl.size, (632, 453))
        self.assertEqual(differing_share(webgl, canvas, 0), 0.0)


class EnglishTests:
    """The page in a browser set to English: the game and the page speak English."""

    browser_name = None

    @classmethod
    def setUpClass(cls):
        cls.server = serve()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.folder = tempfile.mkdtemp(prefix="orvalis-web-en-%s-" % cls.browser_name)
        try:
            cls.browser = bidi.available()[cls.browser_name](os.path.join(cls.folder, "browser"),
                                                             language="en-US")
        except BaseException:
            cls.server.shutdown()
            shutil.rmtree(cls.folder, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.quit()
        finally:
            cls.server.shutdown()
            shutil.rmtree(cls.folder, ignore_errors=True)

    def text(self, selector):
        return self.browser.run("return document.querySelector(args[0]).textContent",
                                selector)

    def test_the_page_follows_an_english_browser(self):
        b = self.browser
        b.open(self.base + "index.html")
        self.assertEqual(b.run("return navigator.languages[0]"), "en-US")
        self.assertTrue(wait_for(lambda: b.run("return document.documentElement.lang") == "en"),
                        "the page's language")
        self.assertEqual(self.text("#splash .wait"), "Please wait...")
        self.assertEqual(self.text("#settings-download"), "Download settings")
        self.assertEqual(b.run("return Module.orvalisText(args[0])", "警告：作戦エリアから離脱"),
                         "Warning: out of bounds")

    def test_the_options_dialog_and_the_menu_speak_english(self):
        b = self.browser
        b.open(self.base + "index.html")
        self.assertTrue(wait_for(lambda: b.run(
            "return typeof Module != 'undefined' && Module.calledRun ? "
            "Module._orvalis_ticks() : 0") > 2, timeout=60), "the game never ran")
        b.press("o")  # the title's Option
        self.assertTrue(wait_for(lambda: b.run(
            "const e = document.getElementById('Form4');"
            "return !!e && e.getClientRects().length > 0")), "the options dialog")
        shown = {selector: self.text(selector).strip() for selector in (
            "#Form4 .title", "#Form4-TabSheet1-tab", "#Form4-TabSheet2-tab",
            "#Form4-TabSheet3-tab", "#Form4-CheckBox5", "#Form4-RadioGroup1 legend",
            "#Form4-Button3", "#Form4-Button2")}
        self.assertEqual(shown, {
            "#Form4 .title": "Option", "#Form4-TabSheet1-tab": "Settings",
            "#Form4-TabSheet2-tab": "How to Play", "#Form4-TabSheet3-tab": "Keys",
            "#Form4-CheckBox5": "Skip the story scenes", "#Form4-RadioGroup1 legend": "Speed",
            "#Form4-Button3": "Reset ranking", "#Form4-Button2": "Cancel"})
        self.assertIn("   Fire lasers: [M] or [X]", self.text("#Form4-Memo1"))
        b.click("#Form4-Button2")
        b.click("#screen", button=2)
        self.assertTrue(wait_for(lambda: b.run(
            "const e = document.getElementById('PopupMenu1');"
            "return !!e && e.getClientRects().length > 0")), "the menu")
        self.assertEqual(self.text("#PopupMenu1-Option"), "Options(O)")
        self.assertEqual(self.text("#PopupMenu1-End1"), "Quit")


class Chromium(PageTests, unittest.TestCase):
    browser_name = "chromium"


class Firefox(PageTests, unittest.TestCase):
    browser_name = "firefox"
    # Slower at the game (a full game takes half a minute): a few short demos of each kind.
    demos = ["mission01_won", "flight_lasers", "scenes_shown", "ranking_name"]


class ChromiumWebGL(WebGLTests, unittest.TestCase):
    browser_name = "chromium"


class ChromiumEnglish(EnglishTests, unittest.TestCase):
    browser_name = "chromium"


class FirefoxEnglish(EnglishTests, unittest.TestCase):
    browser_name = "firefox"


def load_tests(loader, standard_tests, pattern):
    suite = unittest.TestSuite()
    # Headless Firefox ESR gives pages no WebGL (not even with webgl.force-enabled): there the
    # page draws on the 2D canvas, which all of its tests see.
    for case in (Chromium, Firefox, ChromiumWebGL, ChromiumEnglish, FirefoxEnglish):
        if case.browser_name in BROWSERS:
            suite.addTests(loader.loadTestsFromTestCase(case))
    return suite


if __name__ == "__main__":
    missing = [b for b in BROWSERS if b not in bidi.available()]
    if missing:
        sys.exit("web_test.py: not on this machine: %s (make web-test-deps)" % ", ".join(missing))
    unittest.main(argv=sys.argv[:1], verbosity=2)

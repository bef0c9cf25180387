#!/usr/bin/python3
"""The browser build in headless Chromium: the page served from 127.0.0.1 as a player gets it.

Usage: web_test.py SITE SOURCE DESKTOP_EXE
  SITE         the folder make web writes (index.html, index.js, index.wasm, index.data)
  SOURCE       the source tree (the regression demos and their stored end states)
  DESKTOP_EXE  the desktop build's executable, for the pictures to compare with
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
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

SITE, SOURCE, DESKTOP = (os.path.abspath(a) for a in sys.argv[1:4])
DEMOS = os.path.join(SOURCE, "tests", "regression", "demos")
EXPECTED = os.path.join(SOURCE, "tests", "regression", "expected")


class Handler(http.server.SimpleHTTPRequestHandler):
    """The site, and the regression demos under /demos/."""

    def translate_path(self, path):
        path = path.split("?", 1)[0]
        if path.startswith("/demos/"):
            return os.path.join(DEMOS, os.path.basename(path))
        return super().translate_path(path)

    def log_message(self, *args):
        pass


def serve():
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=SITE))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile, gl=False):
    """Headless Chromium; gl: with SwiftShader's GL, where a page gets WebGL (else no GPU)."""
    options = Options()
    gpu = ("--use-angle=swiftshader", "--enable-unsafe-swiftshader") if gl else ("--disable-gpu",)
    for arg in gpu + ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                "--window-size=1400,1100", "--user-data-dir=" + profile,
                # A test page is never in the background: timers and frames run at full pace.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows"):
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def wait_for(what, timeout=60, step=0.05):
    end = time.time() + timeout
    while time.time() < end:
        value = what()
        if value:
            return value
        time.sleep(step)
    return what()


def canvas_picture(driver):
    url = driver.execute_script("return document.getElementById('screen').toDataURL('image/png')")
    return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")


def desktop_picture(demo, ticks, folder):
    """The desktop build's window picture after `ticks` ticks of `demo`."""
    out = os.path.join(folder, "desktop-%s-%d.png" % (os.path.basename(demo), ticks))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy",
               HOME=folder, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder)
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


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.folder = tempfile.mkdtemp(prefix="orvalis-web-")
        cls.driver = browser(os.path.join(cls.folder, "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def open(self, query=""):
        self.driver.get(self.base + "index.html" + query)

    def ticks(self):
        return self.driver.execute_script(
            "return typeof Module != 'undefined' && Module.calledRun ? "
            "Module._orvalis_ticks() : 0")

    def state(self):
        text = self.driver.execute_script(
            "return typeof Module != 'undefined' && Module.calledRun ? "
            "UTF8ToString(Module._orvalis_state_dump()) : ''")
        return json.loads(text) if text else None

    def replay(self, name, ticks=None):
        query = "?play=demos/%s.txt" % name + ("&ticks=%d" % ticks if ticks else "")
        self.open(query)
        return wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('state-dump').textContent"), timeout=240)

    def test_every_regression_demo_ends_in_the_stored_state(self):
        names = sorted(f[:-4] for f in os.listdir(DEMOS) if f.endswith(".txt"))
        self.assertGreaterEqual(len(names), 20)
        for name in names:
            with self.subTest(demo=name):
                with open(os.path.join(EXPECTED, name + ".json"), encoding="utf-8") as f:
                    expected = f.read()
                self.assertEqual(self.replay(name), expected)

    def test_the_title_runs_at_once_and_a_key_starts_a_battle(self):
        self.open()
        self.assertTrue(wait_for(lambda: self.ticks() > 10), "the title does not run")
        self.assertEqual(self.state()["GameState"], 0)
        note = self.driver.find_element("id", "sound-note").text
        self.assertIn("Sound starts", note)
        canvas = self.driver.find_element("id", "screen")
        ActionChains(self.driver).send_keys_to_element(canvas, Keys.ENTER).perform()
        # The first mission's story scene comes first unless skipped: fire goes on through it.
        def in_battle():
            if self.state()["GameState"] == 1:
                return True
            ActionChains(self.driver).send_keys(Keys.ENTER).perform()
            return False
        self.assertTrue(wait_for(in_battle, timeout=30, step=0.3), self.state()["GameState"])
        self.assertEqual(self.driver.find_element("id", "sound-note").text, "",
                         "a key press starts the sound")

    def settings_file(self):
        return self.driver.execute_script(
            "return new TextDecoder().decode(FS.readFile(Module.orvalisSettingsPath))")

    def put_settings_file(self, text):
        """Puts a settings file in place as an upload does, and waits until it is stored."""
        self.driver.execute_script("""
            const path = Module.orvalisSettingsPath;
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, arguments[0]);
            Module.orvalisSyncStorage();""", text)
        wait_for(lambda: self.driver.execute_script("return Module.orvalisSaved > 0"))

    def open_options(self):
        """The O key on the game; returns once the options dialog shows."""
        canvas = self.driver.find_element("id", "screen")
        ActionChains(self.driver).send_keys_to_element(canvas, "o").perform()
        ok = self.driver.find_element("id", "options-ok")
        self.assertTrue(wait_for(lambda: ok.is_displayed(), timeout=10))

    def test_the_ranking_survives_a_reload(self):
        self.open()
        wait_for(lambda: self.ticks() > 0)
        # A settings file with a ranking entry, as an upload puts it in place.
        self.put_settings_file("[Rank]\r\nPoint0=200\r\nName0=TOP\r\n")
        self.open()
        wait_for(lambda: self.ticks() > 0)
        self.assertEqual(self.state()["RankTable"][0]["Name"], "TOP")
        # The game writes the file itself on OK in the options dialog; the write is saved.
        self.open_options()
        ok = self.driver.find_element("id", "options-ok")
        saved = self.driver.execute_script("return Module.orvalisSaved || 0")
        ok.click()
        self.assertTrue(wait_for(lambda: self.driver.execute_script(
            "return (Module.orvalisSaved || 0) > arguments[0]", saved), timeout=10))
        self.open()
        wait_for(lambda: self.ticks() > 0)
        self.assertEqual(self.state()["RankTable"][0]["Name"], "TOP")
        self.assertEqual(self.state()["RankTable"][0]["Point"], 200)


    def test_the_volume_slider_of_the_options_reaches_the_settings_file(self):
        self.open()
        wait_for(lambda: self.ticks() > 0)
        self.put_settings_file("[Volume]\r\nEffects=60\r\n")

        def options():
            self.open()
            wait_for(lambda: self.ticks() > 0)
            self.open_options()
            return self.driver.find_element("id", "opt-volume")

        # Shown as the file has it; moved by keys, as a player would; OK writes it at once.
        slider = options()
        self.assertEqual([slider.get_attribute(a) for a in ("min", "max", "value")],
                         ["0", "100", "60"])
        slider.send_keys(Keys.HOME + Keys.ARROW_RIGHT * 25)
        saved = self.driver.execute_script("return Module.orvalisSaved || 0")
        self.driver.find_element("id", "options-ok").click()
        self.assertTrue(wait_for(lambda: self.driver.execute_script(
            "return (Module.orvalisSaved || 0) > arguments[0]", saved), timeout=10))
        self.assertIn("[Volume]\r\nEffects=25\r\n", self.settings_file())

        # Cancel keeps it.
        slider = options()
        self.assertEqual(slider.get_attribute("value"), "25")
        slider.send_keys(Keys.END)
        self.driver.find_element("id", "options-cancel").click()
        self.assertTrue(wait_for(lambda: not slider.is_displayed(), timeout=10))
        self.assertIn("[Volume]\r\nEffects=25\r\n", self.settings_file())

    def test_a_fast_screen_still_gives_fifty_ticks_a_second(self):
        # A 144 Hz screen: animation frames every 6.9 ms.
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.requestAnimationFrame = (callback) =>
                setTimeout(() => callback(performance.now()), 1000 / 144);"""})
        try:
            self.open()
            wait_for(lambda: self.ticks() > 20)
            first, start = self.ticks(), time.time()
            time.sleep(3)
            rate = (self.ticks() - first) / (time.time() - start)
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})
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
                web = canvas_picture(self.driver)
                desktop = desktop_picture(os.path.join(DEMOS, demo + ".txt"), ticks,
                                          self.folder)
                share = differing_share(web, desktop, 24)
                print("%s: %.2f %% of the pixels differ" % (demo, 100 * share), file=sys.stderr)
                self.assertLess(share, 0.03)


class WebGLPage(unittest.TestCase):
    """The page in a browser that has WebGL: the picture goes through a texture."""

    @classmethod
    def setUpClass(cls):
        cls.server = serve()
        cls.base = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.folder = tempfile.mkdtemp(prefix="orvalis-webgl-")
        cls.driver = browser(os.path.join(cls.folder, "profile"), gl=True)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def shown(self, query):
        self.driver.get(self.base + "index.html?play=demos/flight_lasers.txt&ticks=150" + query)
        wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('state-dump').textContent"), timeout=240)
        return (self.driver.execute_script("return Module.orvalisPresenter"),
                canvas_picture(self.driver))

    def test_webgl_shows_the_same_picture_as_the_2d_canvas(self):
        presenter, webgl = self.shown("")
        self.assertEqual(presenter, "webgl", "a browser with WebGL gets it")
        presenter, canvas = self.shown("&present=2d")
        self.assertEqual(presenter, "2d")
        self.assertEqual(webgl.size, (632, 453))
        self.assertEqual(differing_share(webgl, canvas, 0), 0.0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

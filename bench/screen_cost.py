#!/usr/bin/python3
"""What showing the game costs the machine: the desktop's real window and the browser page, side
by side in one run, interleaved, medians over the rounds.

  - the desktop window under Xvfb with openbox: CPU share of the game process and of the X
    server, at the title, in a battle (mission 11) and maximised (at the title)
  - the page in headless Chromium without GPU (software compositing, the page's 2D canvas): CPU
    share of the renderer and GPU processes at the title and in the battle with the picture at
    its own size, as in the desktop's window, and at the title twice the size, against the
    desktop maximised; the page's own time per frame; and the same for a bare page that only puts
    a picture of that size on a canvas 50 times a second (bench/floor): what the browser itself
    spends, whatever the game does
  - the page with SwiftShader's emulated GL and WebGL asked for, at the picture's own size
  - a full-game replay: the desktop's --timedemo against the page's ?play=

Usage: screen_cost.py DESKTOP_EXE SITE SOURCE [--rounds N] [--seconds S] [--before EXE SITE]
  DESKTOP_EXE  the desktop build's executable
  SITE         the folder make web writes
  SOURCE       the source tree (the full-game demo)
  --before     an earlier build's executable and site, measured in turns with this one

CPU shares are percent of one core, from the kernel's accounting of each process (utime +
stime) over the measured seconds. The machine may be busy with other work: the figures of one
run are comparable with each other, not with another run's.
"""
import argparse
import functools
import http.server
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PICTURE_BYTES = 632 * 453 * 4  # one window picture
SETTLE = 3.0  # seconds after a screen appears before measuring (splash, zoom, page start-up)


def cpu_seconds(pid):
    """User + system CPU seconds of a process so far; 0 once it has gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
    except (OSError, IndexError, ValueError):
        return 0.0


def shares(groups, seconds):
    """Percent of one core each group of processes used over the next seconds."""
    before = {name: sum(cpu_seconds(p) for p in pids()) for name, pids in groups.items()}
    start = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - start
    return {name: 100.0 * (sum(cpu_seconds(p) for p in pids()) - before[name]) / wall
            for name, pids in groups.items()}


def run(command, env=None, timeout=30):
    return subprocess.run(command, env=env, timeout=timeout, capture_output=True, text=True)


class Desktop:
    """An Xvfb screen with openbox, where the game is started for each measurement."""

    def __init__(self, exe, folder):
        self.exe = exe
        self.folder = folder
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                        HOME=folder, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if run(["wmctrl", "-m"], env=self.env).returncode == 0:
                break
            time.sleep(0.1)

    def close(self):
        for p in (self.openbox, self.xvfb):
            p.terminate()
            p.wait()

    def window(self, pid):
        for _ in range(200):
            found = run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                         "--name", "^Orvalis$"], env=self.env).stdout.split()
            if found:
                return found[-1]
            time.sleep(0.05)
        raise RuntimeError("the game's window did not appear")

    def measure(self, seconds, mission=None, maximised=False):
        settings = os.path.join(self.folder, "orvalis.INI")
        if os.path.exists(settings):
            os.remove(settings)
        command = [self.exe, "--settings", settings]
        if mission:
            command += ["--mission", str(mission)]
        game = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            self.window(game.pid)
            time.sleep(SETTLE)
            if maximised:
                # The main window, once the splash has gone.
                window = self.window(game.pid)
                run(["wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"],
                    env=self.env)
                time.sleep(1.0)
                geometry = run(["xdotool", "getwindowgeometry", window], env=self.env).stdout
                if "Geometry: 1280x" not in geometry:
                    print("warning: the window did not maximise: " + geometry.strip(),
                          file=sys.stderr)
            got = shares({"game": lambda: [game.pid], "x": lambda: [self.xvfb.pid]}, seconds)
        finally:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        return got

    def timedemo(self, demo):
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        out = run([self.exe, "--timedemo", demo, "--settings",
                   os.path.join(self.folder, "none.INI")], env=env, timeout=300).stdout
        match = re.search(r"ticks in ([0-9.]+) ms", out)
        if not match:
            raise RuntimeError("--timedemo printed no time: " + out)
        return float(match.group(1))


class Handler(http.server.SimpleHTTPRequestHandler):
    demos = ""
    floor = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floor")

    def translate_path(self, path):
        path = path.split("?", 1)[0]
        if path.startswith("/demos/"):
            return os.path.join(self.demos, os.path.basename(path))
        if path.startswith("/floor/"):
            return os.path.join(self.floor, os.path.basename(path))
        return super().translate_path(path)

    def log_message(self, *args):
        pass


class Browser:
    """Headless Chromium showing the page; webgl picks SwiftShader's WebGL or none at all."""

    def __init__(self, folder, webgl, query="", window=(1400, 1100)):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        self.query = query
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=folder)
        options = Options()
        flags = ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                 "--window-size=%d,%d" % window, "--user-data-dir=" + self.profile,
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--disable-quic",
                 "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                 "--disable-backgrounding-occluded-windows"]
        if webgl:
            flags += ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
        else:
            flags += ["--disable-gpu", "--disable-webgl"]
        for flag in flags:
            options.add_argument(flag)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    def close(self):
        self.driver.quit()

    def processes(self, kind):
        """Chromium's processes of one --type for this profile."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    # Chromium rewrites its command line: the arguments may be one string.
                    args = f.read().replace(b"\0", b" ").split()
            except OSError:
                continue
            if (b"--user-data-dir=" + self.profile.encode()) in args and \
                    (b"--type=" + kind.encode()) in args:
                found.append(int(entry))
        return found

    def script(self, text, *args):
        return self.driver.execute_script(text, *args)

    def ticks(self):
        return self.script("return typeof Module != 'undefined' && Module.calledRun && "
                           "Module._orvalis_ticks ? Module._orvalis_ticks() : 0")

    def measure(self, base, seconds, mission=None, page="index.html"):
        query = "&".join(q for q in (self.query, "mission=%d" % mission if mission else "") if q)
        self.driver.get(base + page + ("?" + query if query else ""))
        end = time.time() + 60
        while self.ticks() < 10 and time.time() < end:
            time.sleep(0.05)
        time.sleep(SETTLE)
        self.script("Module.orvalisFrameCosts && Module.orvalisFrameCosts.reset()")
        ticks = self.ticks()
        copied = self.script("return Module.orvalisCopiedBytes()")
        shown = self.script("const c = document.getElementById('screen');"
                            "return c.getBoundingClientRect().width * devicePixelRatio / c.width")
        got = shares({"renderer": lambda: self.processes("renderer"),
                      "gpu": lambda: self.processes("gpu-process")}, seconds)
        ticked = self.ticks() - ticks
        got["ticks/s"] = ticked / seconds
        got["copied/tick"] = (self.script("return Module.orvalisCopiedBytes()") - copied) / \
            max(ticked, 1)
        costs = self.script("return Module.orvalisFrameCosts ? "
                            "Module.orvalisFrameCosts.summary() : null")
        if costs:
            got["frame median ms"], got["frame p99 ms"] = costs
        got["presenter"] = self.script("return Module.orvalisPresenter || '2d'")
        got["scale"] = shown
        self.driver.get("about:blank")
        return got

    def replay(self, base, name):
        self.driver.get(base + "index.html?play=demos/%s.txt" % name)
        end = time.time() + 300
        while time.time() < end:
            ms = self.script("return Module.orvalisReplayMs || 0")
            if ms:
                self.driver.get("about:blank")
                return ms
            time.sleep(0.2)
        raise RuntimeError("the replay did not end")


def median(values):
    return statistics.median(values) if values else float("nan")


def serve(site):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=os.path.abspath(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def measure(builds, rounds, seconds, demo, folder):
    """Each build's figures, measured in turns: figures[label][key] = [value per round]. In each
    round the desktop goes first, with no browser running, then the browsers."""
    figures = {label: {} for label in builds}
    display = Desktop(None, folder)
    servers = {label: serve(site) for label, (_, site) in builds.items()}
    try:
        for r in range(rounds):
            print("round %d of %d" % (r + 1, rounds), file=sys.stderr)
            for label, (exe, _) in builds.items():
                add = lambda key, value: figures[label].setdefault(key, []).append(value)
                display.exe = exe
                for screen, mission, maximised in (("title", None, False), ("battle", 11, False),
                                                   ("maximised", None, True)):
                    got = display.measure(seconds, mission, maximised)
                    add(("desktop", screen, "game"), got["game"])
                    add(("desktop", screen, "x"), got["x"])
                add(("desktop", "replay", "ms"), display.timedemo(demo))
            measure_browsers(figures, builds, servers, seconds, folder)
    finally:
        display.close()
        for server, _ in servers.values():
            server.shutdown()
    return figures


def measure_browsers(figures, builds, servers, seconds, folder):
    # No GPU (software compositing, the page's 2D canvas) with the picture at its own size, as in
    # the desktop's window, and at twice its size; SwiftShader's emulated GL with the page's WebGL
    # asked for (the page takes its 2D canvas where GL is emulated).
    browsers = {}
    try:
        browsers = {"2d": Browser(folder, False, window=(800, 700)),
                    "2d-2x": Browser(folder, False, window=(1400, 1100)),
                    "webgl": Browser(folder, True, "present=webgl", window=(800, 700))}
        for label in builds:
            add = lambda key, value: figures[label].setdefault(key, []).append(value)
            base = servers[label][1]
            for screen, mission in (("title", None), ("battle", 11)):
                for kind in ("2d", "webgl"):
                    for key, value in browsers[kind].measure(base, seconds, mission).items():
                        add((kind, screen, key), value)
            for key, value in browsers["2d-2x"].measure(base, seconds).items():
                add(("2d-2x", "title", key), value)
            for kind in ("2d", "2d-2x"):
                for key, value in browsers[kind].measure(base, seconds, None,
                                                         "floor/index.html").items():
                    add(("floor-" + kind, "title", key), value)
            for kind in ("webgl", "2d"):
                add((kind, "replay", "ms"), browsers[kind].replay(base, "full_game"))
    finally:
        for b in browsers.values():
            b.close()


def report(figures):
    def m(*key):
        return median(figures.get(key, []))

    def page(kind, screen):
        return m(kind, screen, "renderer") + m(kind, screen, "gpu")

    desk = {}
    for screen in ("title", "battle", "maximised"):
        game, x = m("desktop", screen, "game"), m("desktop", screen, "x")
        desk[screen] = game + x
        goal = 8.0 if screen == "maximised" else 5.0
        print("  desktop window, %-9s  game %5.1f + X server %4.1f = %5.1f   goal < %.0f: %s" %
              (screen, game, x, game + x, goal, "met" if game + x < goal else "NOT met"))
    rows = (("2d", "title", "title"), ("2d", "battle", "battle"),
            ("2d-2x", "title", "maximised"))
    print("  browser page, Chromium without GPU (software compositing), the page drew with: %s" %
          figures.get(("2d", "title", "presenter"), ["?"])[0])
    for kind, screen, against in rows:
        renderer, gpu = m(kind, screen, "renderer"), m(kind, screen, "gpu")
        ratio = (renderer + gpu) / desk[against] if desk[against] else float("nan")
        print("    %-6s at %.0fx  renderer %5.1f + GPU %5.1f = %5.1f   against the desktop %s: "
              "%.2fx   goal <= 2: %s" % (screen, m(kind, screen, "scale"), renderer, gpu,
                                         renderer + gpu, against, ratio,
                                         "met" if ratio <= 2 else "NOT met"))
        print("              page's time per frame: median %.2f ms, 99th percentile %.2f ms, "
              "%.1f ticks/s; copied per tick on the way to the screen: %.2f pictures" %
              (m(kind, screen, "frame median ms"), m(kind, screen, "frame p99 ms"),
               m(kind, screen, "ticks/s"), m(kind, screen, "copied/tick") / PICTURE_BYTES))
    print("    the browser's floor: a bare page putting a picture of this size 50 times a second")
    for kind, against, game_page in (("floor-2d", "title", "2d"), ("floor-2d-2x", "maximised",
                                                                    "2d-2x")):
        floor = page(kind, "title")
        print("      at %.0fx  renderer %5.1f + GPU %5.1f = %5.1f   against the desktop %s: %.2fx;"
              " the game's page above it: %+.1f" %
              (m(kind, "title", "scale"), m(kind, "title", "renderer"), m(kind, "title", "gpu"),
               floor, against, floor / desk[against] if desk[against] else float("nan"),
               page(game_page, "title") - floor))
    print("  browser page, Chromium with SwiftShader's emulated GL, WebGL asked for; the page drew "
          "with: %s" % figures.get(("webgl", "title", "presenter"), ["?"])[0])
    for screen in ("title", "battle"):
        renderer, gpu = m("webgl", screen, "renderer"), m("webgl", screen, "gpu")
        print("    %-6s  renderer %5.1f + GPU %5.1f = %5.1f   against the desktop: %.2fx" %
              (screen, renderer, gpu, renderer + gpu,
               (renderer + gpu) / desk[screen] if desk[screen] else float("nan")))
    timedemo = m("desktop", "replay", "ms")
    print("  full-game replay: desktop --timedemo %.0f ms" % timedemo)
    for kind, name in (("webgl", "with SwiftShader's GL"), ("2d", "without GPU")):
        ms = m(kind, "replay", "ms")
        print("    Chromium %s %.0f ms   browser / desktop = %.2fx   goal <= 2: %s" %
              (name, ms, ms / timedemo, "met" if ms / timedemo <= 2 else "NOT met"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("site")
    parser.add_argument("source")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=8.0)
    parser.add_argument("--before", nargs=2, metavar=("EXE", "SITE"),
                        help="an earlier build, measured in the same rounds")
    a = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="orvalis-screen-cost-")
    Handler.demos = os.path.join(os.path.abspath(a.source), "tests", "regression", "demos")
    builds = {}
    if a.before:
        builds["before"] = (os.path.abspath(a.before[0]), a.before[1])
    builds["this build"] = (os.path.abspath(a.exe), a.site)
    try:
        figures = measure(builds, a.rounds, a.seconds,
                          os.path.join(Handler.demos, "full_game.txt"), folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for label, f in figures.items():
        print("\nShowing the game (%s), medians of %d rounds of %.0f s, %% of one core:" %
              (label, a.rounds, a.seconds))
        report(f)


if __name__ == "__main__":
    main()

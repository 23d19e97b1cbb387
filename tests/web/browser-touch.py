#!/usr/bin/env python3
"""browser-touch.py SITE [--pictures DIR]: plays level 1 of the browser build in a headless
Chromium the size of a phone held upright (540x960 CSS pixels at a pixel ratio of 2) with real
touch events, then closes the tab and opens the page again to check that the save kept the next
level. On the way it checks that the sound starts with the first touch, that the haptics reach the
browser's vibration, that the manifest reads cleanly and that the button makes the page fullscreen;
last, that a browser with no vibration gets the haptics drawn at the screen's sides.
The page is served on loopback by scripts/serve-web.py; Chromium gets a profile folder of its own.
With --pictures, the page is photographed while aiming and on the success panel."""
import argparse
import base64
import pathlib
import subprocess
import sys
import time

import devtools

CSS_WIDTH, CSS_HEIGHT, PIXEL_RATIO = 540, 960, 2
# The first frames compile every shader in a software renderer: slow.
START_SECONDS = 240
PLAY_SECONDS = 180


class Screen:
    """Turns the game's log positions (drawing-buffer pixels, y upward) into CSS pixels (y downward)."""

    def __init__(self, width, height):
        self.width, self.height = width, height

    def css(self, x, y):
        return x * CSS_WIDTH / self.width, (self.height - y) * CSS_HEIGHT / self.height


def serve(site):
    root = pathlib.Path(__file__).resolve().parents[2]
    server = subprocess.Popen([sys.executable, str(root / "scripts" / "serve-web.py"), str(site), "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if "http://127.0.0.1:" not in line:
        server.kill()
        raise RuntimeError("the server did not start: " + line)
    return server, line.split()[4]


def open_game(browser, address, vibration=True):
    """Opens the page in a new tab; `vibration` False takes the browser's vibration away first."""
    page = browser.open_tab()
    page.send("Runtime.enable")
    page.send("Page.enable")
    page.send("Emulation.setDeviceMetricsOverride", width=CSS_WIDTH, height=CSS_HEIGHT,
              deviceScaleFactor=PIXEL_RATIO, mobile=True)
    page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    # Headless Chromium has no motor: the page's vibrations are counted instead.
    counted = """
        window.rubbleVibrations = [];
        navigator.vibrate = (pattern) => { window.rubbleVibrations.push(pattern); return true; };"""
    taken_away = "delete Navigator.prototype.vibrate;"
    page.send("Page.addScriptToEvaluateOnNewDocument", source=counted if vibration else taken_away)
    page.send("Page.navigate", url=address + "?seed=7")
    return page


def check_manifest(page):
    """The page offers itself to the home screen: Chromium reads its manifest without complaint."""
    manifest = page.send("Page.getAppManifest")
    problems = [e["message"] for e in manifest.get("errors", [])]
    if not manifest.get("data") or problems:
        raise AssertionError(f"the web app manifest does not read cleanly: {problems or 'no manifest'}")
    for size in (192, 512):
        if f'"icon-{size}.png"' not in manifest["data"]:
            raise AssertionError(f"the manifest names no {size}-pixel icon")
        found = page.evaluate(f"fetch('icon-{size}.png').then(r => r.ok && r.headers.get('content-type'))")
        if found != "image/png":
            raise AssertionError(f"icon-{size}.png is not served as a PNG ({found})")


def sound_state(page):
    return page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")


def picture(page, folder, name):
    if folder:
        data = page.send("Page.captureScreenshot", format="png")["data"]
        (folder / name).write_bytes(base64.b64decode(data))


def tap(page, x, y):
    page.touch("touchStart", x, y)
    time.sleep(0.1)
    page.touch("touchEnd")


def drag(page, start, end, held=lambda: None, steps=10):
    """Presses at `start`, moves to `end` in steps, calls `held` with the finger still down, lifts."""
    page.touch("touchStart", *start)
    for i in range(1, steps + 1):
        time.sleep(0.06)
        page.touch("touchMove", start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
    time.sleep(0.3)
    held()
    page.touch("touchEnd")


def play_level_one(page, pictures):
    canvas = page.wait_for_line(r"Canvas (\d+)x(\d+) at pixel ratio", START_SECONDS)
    screen = Screen(int(canvas.group(1)), int(canvas.group(2)))
    # A high-density screen is drawn at its own pixels, not stretched from the CSS size.
    if (screen.width, screen.height) != (CSS_WIDTH * PIXEL_RATIO, CSS_HEIGHT * PIXEL_RATIO):
        raise AssertionError(f"the canvas draws {screen.width}x{screen.height} pixels, "
                             f"not {CSS_WIDTH * PIXEL_RATIO}x{CSS_HEIGHT * PIXEL_RATIO}")
    # This page has a vibration, so the haptics are felt and not also drawn at the screen's sides.
    page.wait_for_line(r"Haptics play through the browser's vibration", START_SECONDS)
    pick = page.wait_for_line(r"Level 1 waits for a pick: .* at (-?\d+),(-?\d+)", START_SECONDS)
    # Phones' browsers hold sound back until the player touches the page (this headless one may not,
    # so the sound is held back here as a phone would), and the first tap must start it.
    if sound_state(page) == "none":
        raise AssertionError("the game opened no sound")
    page.evaluate("Module.SDL2.audioContext.suspend()")
    tap(page, *screen.css(int(pick.group(1)), int(pick.group(2))))
    time.sleep(0.5)
    if sound_state(page) != "running":
        raise AssertionError(f"the sound is {sound_state(page)} after the first touch, not running")
    page.wait_for_line(r"Level 1: the launcher is ready", PLAY_SECONDS)
    # The pull of level 1's kept script: from below the middle, 260 pixels straight down.
    start = screen.css(screen.width / 2, screen.height * 900 / 1920)
    end = screen.css(screen.width / 2, screen.height * 640 / 1920)
    drag(page, start, end, held=lambda: picture(page, pictures, "aiming.png"))
    page.wait_for_line(r"Level 1: shot 1 of \d+ launched", PLAY_SECONDS)
    panel = page.wait_for_line(r"Level 1: the success panel shows, Next at (-?\d+),(-?\d+)", PLAY_SECONDS)
    time.sleep(1.5)  # the score counts up
    picture(page, pictures, "success.png")
    marker = len(page.console)
    tap(page, *screen.css(int(panel.group(1)), int(panel.group(2))))
    page.wait_for_line(r"scene 2 loaded", PLAY_SECONDS, since=marker)


def wait_for_saves(page, want_level):
    """Waits until the page has no copy to the storage running and the save holds `want_level`."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        state = page.evaluate("""(() => {
            let level = null;
            try { level = JSON.parse(FS.readFile('/save/Save.Data', {encoding: 'utf8'})).level; } catch (e) {}
            return {level, copying: Module.rubbleSaves.copying, again: Module.rubbleSaves.again,
                    copies: Module.rubbleSaves.copies};
        })()""")
        if state["level"] == want_level and not state["copying"] and not state["again"] and state["copies"] > 0:
            return
        time.sleep(0.25)
    raise AssertionError(f"the save never reached level {want_level} in the browser's storage: {state}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("--pictures", type=pathlib.Path)
    args = parser.parse_args()
    if args.pictures:
        args.pictures.mkdir(parents=True, exist_ok=True)
    server, address = serve(args.site)
    browser = devtools.Browser(CSS_WIDTH, CSS_HEIGHT)
    try:
        page = open_game(browser, address)
        play_level_one(page, args.pictures)
        wait_for_saves(page, 2)
        vibrations = page.evaluate("window.rubbleVibrations")
        if not vibrations:
            raise AssertionError("the game played no haptic through the browser's vibration")
        check_manifest(page)
        print(f"level 1 won by touch in headless Chromium; the sound started at the first touch; "
              f"{len(vibrations)} vibrations; the save holds level 2")
        # A tab closed and a new one opened: only the browser's storage can bring the save back.
        browser.close_tab(page)
        page = open_game(browser, address)
        page.wait_for_line(r"scene 2 loaded", START_SECONDS)
        stars = page.evaluate("FS.readFile('/save/Stars.Data', {encoding: 'utf8'})")
        if '"1":3' not in stars.replace(" ", ""):
            raise AssertionError(f"Stars.Data after the reopen holds {stars}, not level 1's three stars")
        print("after the tab was closed and the page opened again, the game went on at level 2")
        # Fullscreen on request: the button in the corner asks for it with a real tap.
        box = page.evaluate("(() => { const b = document.getElementById('fullscreen').getBoundingClientRect();"
                            " return b.width ? [b.x + b.width / 2, b.y + b.height / 2] : null; })()")
        if not box:
            raise AssertionError("the page offers no fullscreen button")
        tap(page, *box)
        time.sleep(0.5)
        if not page.evaluate("!!document.fullscreenElement"):
            raise AssertionError("a tap on the fullscreen button left the page as it was")
        print("the fullscreen button made the page fullscreen")
        browser.close_tab(page)
        # A browser with no vibration gets the haptics drawn at the screen's sides instead.
        page = open_game(browser, address, vibration=False)
        page.wait_for_line(r"Haptics show at the screen's sides: this browser has no vibration", START_SECONDS)
        print("without a vibration, the haptics are drawn at the screen's sides")
        page.close()
        return 0
    except (AssertionError, TimeoutError, RuntimeError) as failure:
        print(f"browser-touch.py: {failure}", file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())

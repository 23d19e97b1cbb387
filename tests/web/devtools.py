"""A small client of Chromium's DevTools protocol over python3-websocket: starts a headless
Chromium on loopback with a profile folder of its own, sends commands and collects the page's
console lines."""
import json
import pathlib
import re
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class Browser:
    """A headless Chromium with its own profile folder, removed when it closes."""

    def __init__(self, width, height):
        self.profile = tempfile.mkdtemp(prefix="rubble-chromium-")
        binary = shutil.which("chromium") or shutil.which("chromium-browser")
        if not binary:
            raise RuntimeError("no chromium (scripts/setup-web.sh installs it)")
        self.log = open(pathlib.Path(self.profile) / "chromium.log", "w")
        self.process = subprocess.Popen(
            [binary, "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
             # Containers often give /dev/shm only a few megabytes.
             "--disable-dev-shm-usage",
             "--autoplay-policy=user-gesture-required", f"--user-data-dir={self.profile}",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", f"--window-size={width},{height}",
             "about:blank"],
            # Into a file: a pipe nobody reads would stall Chromium once it filled.
            stdout=subprocess.DEVNULL, stderr=self.log)
        port_file = pathlib.Path(self.profile) / "DevToolsActivePort"
        deadline = time.monotonic() + 60
        while not port_file.is_file() or not port_file.read_text().strip():
            if self.process.poll() is not None or time.monotonic() > deadline:
                log = (pathlib.Path(self.profile) / "chromium.log").read_text(errors="replace")
                raise RuntimeError("chromium did not start: " + log[-2000:])
            time.sleep(0.1)
        self.port = int(port_file.read_text().split()[0])

    def open_tab(self):
        """A new tab, as a Page."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=10) as reply:
            target = json.load(reply)
        return Page(target["webSocketDebuggerUrl"], target["id"])

    def close_tab(self, page):
        """Closes the page's tab as a player would: the page gets no chance to finish anything."""
        page.close()
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{page.target}", timeout=10):
            pass

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One page target: commands by name, and every console line it has printed."""

    def __init__(self, url, target):
        self.target = target
        self.socket = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def send(self, method, **params):
        self.next_id += 1
        sent = self.next_id
        self.socket.send(json.dumps({"id": sent, "method": method, "params": params}))
        while True:
            message = self._receive(None)
            if message.get("id") == sent:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def _receive(self, timeout):
        self.socket.settimeout(timeout)
        message = json.loads(self.socket.recv())
        if message.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.append(text)
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
        return message

    def wait_for_line(self, pattern, timeout, since=0):
        """The first console line from index `since` on that matches `pattern`, as a match."""
        deadline = time.monotonic() + timeout
        seen = since
        while True:
            for index in range(seen, len(self.console)):
                if match := re.search(pattern, self.console[index]):
                    return match
            seen = len(self.console)
            left = deadline - time.monotonic()
            if left <= 0:
                tail = "\n  ".join(self.console[-15:])
                raise TimeoutError(f"no console line matching {pattern!r} in {timeout} s; the last lines:\n  {tail}")
            try:
                self._receive(min(left, 1.0))
            except websocket.WebSocketTimeoutException:
                pass

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def touch(self, kind, x=None, y=None):
        """A real touch event at CSS pixel (x, y): kind is touchStart, touchMove or touchEnd."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def close(self):
        self.socket.close()

"""A small client of the browser's DevTools protocol, for the web edition's
browser test and benchmark: starts a local web server and a headless
Chromium, each stopped by its own process id, and drives pages over the
protocol's WebSocket."""

import asyncio
import base64
import contextlib
import itertools
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import websockets


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stop(process):
    """Stops a process we started, by its own id, and waits for it."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Server:
    """python3 -m http.server on 127.0.0.1 only, serving one folder."""

    def __init__(self, folder, port=None):
        self.folder = folder
        self.port = port or free_port()
        self.process = None

    def command(self):
        return [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "-d", self.folder,
                str(self.port)]

    def start(self):
        self.process = subprocess.Popen(self.command(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            with contextlib.suppress(OSError), socket.create_connection(("127.0.0.1", self.port),
                                                                        timeout=0.2):
                return self
            time.sleep(0.05)
        raise RuntimeError("the web server did not start")

    def stop(self):
        if self.process:
            stop(self.process)

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """A headless Chromium with a profile of its own in a scratch folder."""

    def __init__(self, scratch, extra_flags=()):
        self.scratch = scratch
        self.extra_flags = list(extra_flags)
        self.process = None
        self.socket = None
        self.ids = itertools.count(1)
        self.pending = {}
        self.events = []
        self.event_waiters = []
        self.reader = None

    async def start(self):
        profile = os.path.join(self.scratch, "profile")
        os.makedirs(profile, exist_ok=True)
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.scratch, "config"),
                   XDG_CACHE_HOME=os.path.join(self.scratch, "cache"),
                   HOME=self.scratch)
        self.process = subprocess.Popen(
            [find_chromium(), "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-extensions",
             "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
             f"--user-data-dir={profile}", "--window-size=1280,900", *self.extra_flags,
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        url = await asyncio.get_running_loop().run_in_executor(None, self._devtools_url)
        self.socket = await websockets.connect(url, max_size=None, ping_interval=None)
        self.reader = asyncio.ensure_future(self._read())
        return self

    def _devtools_url(self):
        deadline = time.monotonic() + 30
        for line in self.process.stderr:
            text = line.decode(errors="replace")
            found = re.search(r"DevTools listening on (ws://\S+)", text)
            if found:
                # Keep reading what the browser says, so that it never blocks on a full pipe.
                threading_drain(self.process.stderr)
                return found.group(1)
            if time.monotonic() > deadline:
                break
        raise RuntimeError("Chromium did not open its DevTools port")

    async def stop(self):
        if self.reader:
            self.reader.cancel()
        if self.socket:
            with contextlib.suppress(Exception):
                await self.socket.close()
        if self.process:
            stop(self.process)

    async def kill(self):
        """Ends the browser at once with SIGKILL, as a phone ends a tab in
        the background: no page gets an unload event."""
        if self.reader:
            self.reader.cancel()
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        if self.socket:
            with contextlib.suppress(Exception):
                await self.socket.close()

    async def _read(self):
        async for message in self.socket:
            data = json.loads(message)
            if "id" in data:
                future = self.pending.pop(data["id"], None)
                if future and not future.done():
                    if "error" in data:
                        future.set_exception(RuntimeError(f"{data['error']}"))
                    else:
                        future.set_result(data.get("result", {}))
            else:
                self.events.append(data)
                for waiter in list(self.event_waiters):
                    waiter(data)

    async def send(self, method, params=None, session=None, timeout=60):
        number = next(self.ids)
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        future = asyncio.get_running_loop().create_future()
        self.pending[number] = future
        await self.socket.send(json.dumps(message))
        return await asyncio.wait_for(future, timeout)

    def on_event(self, callback):
        self.event_waiters.append(callback)

    async def new_page(self, url="about:blank"):
        target = await self.send("Target.createTarget", {"url": "about:blank"})
        attached = await self.send("Target.attachToTarget",
                                   {"targetId": target["targetId"], "flatten": True})
        page = Page(self, target["targetId"], attached["sessionId"])
        await page.send("Page.enable")
        await page.send("Runtime.enable")
        if url != "about:blank":
            await page.go(url)
        return page


def threading_drain(stream):
    import threading

    def drain():
        for _ in stream:
            pass

    threading.Thread(target=drain, daemon=True).start()


# Keys as the widget receives them from a keyboard.
SPECIAL_KEYS = {
    "\r": ("Enter", "Enter", 13),
    "\x7f": ("Backspace", "Backspace", 8),
    "\x1b": ("Escape", "Escape", 27),
}


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self.dialogs = 0
        browser.on_event(self._event)

    def _event(self, data):
        if data.get("sessionId") != self.session:
            return
        if data["method"] == "Page.javascriptDialogOpening":
            self.dialogs += 1
            asyncio.ensure_future(
                self.send("Page.handleJavaScriptDialog", {"accept": True}))

    async def send(self, method, params=None, timeout=60):
        return await self.browser.send(method, params, self.session, timeout)

    async def go(self, url):
        await self.send("Page.navigate", {"url": url})

    async def evaluate(self, expression, timeout=60):
        result = await self.send("Runtime.evaluate", {
            "expression": expression, "awaitPromise": True, "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:80]}...: {result['exceptionDetails']}")
        return result["result"].get("value")

    async def wait_for(self, expression, timeout=20, what=None):
        """Waits until the expression is true in the page."""
        deadline = time.monotonic() + timeout
        while True:
            with contextlib.suppress(RuntimeError):
                if await self.evaluate(expression):
                    return
            if time.monotonic() > deadline:
                notes = await self.evaluate(
                    "(document.getElementById('notes') || {}).textContent")
                raise AssertionError(f"timed out waiting for {what or expression}"
                                     f" (notes on the page: {notes!r})")
            await asyncio.sleep(0.05)

    async def type(self, text, pause=0.01):
        """Types text key by key, as the keyboard would."""
        for ch in text:
            if ch in SPECIAL_KEYS:
                key, code, number = SPECIAL_KEYS[ch]
                base = {"key": key, "code": code, "windowsVirtualKeyCode": number,
                        "nativeVirtualKeyCode": number}
                await self.send("Input.dispatchKeyEvent",
                                dict(base, type="rawKeyDown"))
                if ch == "\r":
                    await self.send("Input.dispatchKeyEvent",
                                    dict(base, type="char", text="\r"))
                await self.send("Input.dispatchKeyEvent", dict(base, type="keyUp"))
            else:
                await self.send("Input.dispatchKeyEvent", {"type": "keyDown", "text": ch,
                                                           "key": ch})
                await self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch})
            await asyncio.sleep(pause)

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def close(self):
        await self.browser.send("Target.closeTarget", {"targetId": self.target})


def scratch_folder(prefix):
    return tempfile.mkdtemp(prefix=prefix)

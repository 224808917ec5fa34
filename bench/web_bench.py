#!/usr/bin/python3
"""The web edition's figures (see bench/README.md): the weight of the first
visit, the time from navigation to the start menu and the browser's work
while the game waits for a key, in a headless Chromium against the site
served on 127.0.0.1; the German page, and one first visit of the English
one for its weight and start; and a phone's first visit over a slow link
from a server that compresses with gzip.

    bench/web_bench.py [--site build-web/site] [--runs 5] [--idle 5]

Prints every run on stderr, then the figures against their limits; exits 1
when a limit is missed.
"""

import argparse
import asyncio
import gzip
import os
import shutil
import statistics
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import devtools  # noqa: E402

WEIGHT_LIMIT = 290 * 1024  # bytes, gzip-compressed
START_LIMIT = 1.0  # seconds, median
IDLE_LIMIT = 0.01  # share of one core
PHONE_LIMIT = 1.8  # seconds, median

# A phone on a slow mobile link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms
# round trip.
PHONE_NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
                 "uploadThroughput": 750e3 / 8}
PHONE_SCREEN = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}


class GzipServer(devtools.Server):
    """The site as a static host serves it, gzip-compressed."""

    def command(self):
        return [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "gzip_server.py"), self.folder, str(self.port)]

# The start of the start menu's last line in each language.
LAST_LINE = {"de": "Waehle, indem du", "en": "Choose by pressing"}

# Set up before the page's own scripts run: notes the time (since the
# navigation began) at which the start menu's last line (LAST_LINE) has
# been written into the terminal widget.
WATCH_START_MENU = """
Object.defineProperty(window, 'nerokTerminal', {
  configurable: true,
  get() { return this.nerokWatched; },
  set(terminal) {
    this.nerokWatched = terminal;
    const done = terminal.onWriteParsed(() => {
      const buffer = terminal.buffer.active;
      for (let i = buffer.length - 1; i >= 0 && i >= buffer.length - 40; i--) {
        if (buffer.getLine(i).translateToString(true).startsWith(LAST_LINE)) {
          window.nerokStartMenuAt = performance.now();
          done.dispose();
          return;
        }
      }
    });
  },
});
"""


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=6))


def cached_files(site):
    """The files the service worker fetches into its cache on the first visit."""
    with open(os.path.join(site, "service_worker.js")) as f:
        text = f.read()
    listed = text[text.index("const FILES = [") : text.index("];")]
    return [line.strip().strip("',") for line in listed.splitlines()[1:]
            if line.strip().strip("',") not in ("", "./")]


async def first_visit(server, scratch, run, idle_seconds, language="de", phone=False):
    kind = "phone" if phone else language
    browser = await devtools.Browser(os.path.join(scratch, f"run{run}{kind}")).start()
    try:
        page = await browser.new_page()
        await page.send("Network.enable")
        await page.send("Performance.enable")
        if phone:
            await page.send("Network.emulateNetworkConditions", PHONE_NETWORK)
            await page.send("Emulation.setDeviceMetricsOverride", PHONE_SCREEN)
            await page.send("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                   "maxTouchPoints": 5})
        watch = WATCH_START_MENU.replace("LAST_LINE", repr(LAST_LINE[language]))
        await page.send("Page.addScriptToEvaluateOnNewDocument", {"source": watch})
        await page.go(server.url(f"index.html?speed=0&lang={language}"))
        await page.wait_for("window.nerokStartMenuAt !== undefined", 30, what="the start menu")
        start_menu = await page.evaluate("window.nerokStartMenuAt") / 1000
        loaded = sorted({urllib.parse.urlparse(e["params"]["response"]["url"]).path.lstrip("/")
                         for e in browser.events
                         if e["method"] == "Network.responseReceived"
                         and e.get("sessionId") == page.session})
        busy = None
        if idle_seconds:
            # Let the service worker fill its cache, then measure a quiet wait.
            await page.wait_for("navigator.serviceWorker.controller !== null", 30)
            await asyncio.sleep(1)
            before = await task_seconds(page)
            await asyncio.sleep(idle_seconds)
            busy = (await task_seconds(page) - before) / idle_seconds
        return start_menu, loaded, busy
    finally:
        await browser.stop()


async def task_seconds(page):
    metrics = await page.send("Performance.getMetrics")
    return next(m["value"] for m in metrics["metrics"] if m["name"] == "TaskDuration")


async def main(args):
    site = os.path.abspath(args.site)
    server = devtools.Server(site).start()
    scratch = devtools.scratch_folder("nerok-web-bench-")
    times, loaded, busy = [], set(), []
    try:
        for run in range(args.runs):
            # Every run a first visit: a new browser with an empty profile.
            start_menu, files, idle = await first_visit(
                server, scratch, run, args.idle if run == 0 else 0)
            times.append(start_menu)
            loaded.update(files)
            if idle is not None:
                busy.append(idle)
            print(f"run {run + 1}: start menu after {start_menu * 1000:.0f} ms", file=sys.stderr)
        english_start, english_loaded, _ = await first_visit(server, scratch, 0, 0, "en")
        print(f"in English: start menu after {english_start * 1000:.0f} ms", file=sys.stderr)
        phone_times = []
        gzip_server = GzipServer(site).start()
        try:
            for run in range(args.phone_runs):
                start_menu, _, _ = await first_visit(gzip_server, scratch, run, 0, phone=True)
                phone_times.append(start_menu)
                print(f"phone run {run + 1}: start menu after {start_menu * 1000:.0f} ms",
                      file=sys.stderr)
        finally:
            gzip_server.stop()
    finally:
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)

    page_files = sorted(f if f else "index.html" for f in loaded)
    all_files = sorted(set(page_files) | set(cached_files(site)) | {"service_worker.js"})
    print("files of the first visit, gzip-compressed (level 6):", file=sys.stderr)
    weight = 0
    for name in all_files:
        size = gzip_size(os.path.join(site, name))
        weight += size
        mark = "" if name in page_files else "  (service worker's cache)"
        print(f"  {size / 1024:8.1f} KB  {name}{mark}", file=sys.stderr)
    page_weight = sum(gzip_size(os.path.join(site, n)) for n in page_files)
    english_files = sorted(f if f else "index.html" for f in english_loaded)
    english_weight = sum(gzip_size(os.path.join(site, n)) for n in english_files)
    for name in sorted(set(english_files) - set(page_files)):
        print(f"  in English before the game starts also {name}", file=sys.stderr)

    median = statistics.median(times)
    results = [
        ("page weight, first visit (all files)", f"{weight / 1024:.0f} KB", "290 KB",
         weight <= WEIGHT_LIMIT),
        ("  of which the page loads before the game starts", f"{page_weight / 1024:.0f} KB", "",
         True),
        ("  the same in English", f"{english_weight / 1024:.0f} KB", "", True),
        (f"navigation to start menu, median of {len(times)}", f"{median * 1000:.0f} ms", "1000 ms",
         median <= START_LIMIT),
        ("  in English, one run", f"{english_start * 1000:.0f} ms", "", True),
    ]
    if phone_times:
        phone_median = statistics.median(phone_times)
        results.append((f"phone, 1.6 Mbit/s, 150 ms, gzip, median of {len(phone_times)}",
                        f"{phone_median * 1000:.0f} ms", "1800 ms", phone_median <= PHONE_LIMIT))
    if busy:
        results.append((f"browser task time while waiting, {args.idle} s",
                        f"{busy[0] * 100:.2f} % of a core", "1 %", busy[0] < IDLE_LIMIT))
    print()
    for name, value, limit, good in results:
        verdict = "" if not limit else ("ok" if good else "MISSED")
        print(f"{name:52} {value:>18} {('limit ' + limit) if limit else '':>14} {verdict}")
    return 0 if all(good for *_, good in results) else 1


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default="build-web/site")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=5)
    parser.add_argument("--phone-runs", type=int, default=3)
    sys.exit(asyncio.run(main(parser.parse_args())))

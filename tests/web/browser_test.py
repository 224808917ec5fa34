#!/usr/bin/python3
"""The web edition in a real browser: Debian's Chromium, headless, against
the site served on 127.0.0.1, driven over the DevTools protocol.

    browser_test.py <site folder> <source folder> <folder for the screenshot>
                    [terminal binary, for the recordings' replay]
"""

import asyncio
import base64
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_recording  # noqa: E402
import browser_phone  # noqa: E402
import browser_reader  # noqa: E402
import devtools  # noqa: E402
import browser_failures  # noqa: E402

SITE, SOURCE, OUT = (os.path.abspath(a) for a in sys.argv[1:4])
BINARY = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
DATA = os.path.join(SOURCE, "tests", "data")

# The terminal widget's text, line by line as shown.
SCREEN = """(() => {
  const buffer = nerokTerminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true));
  return lines.join('\\n');
})()"""

# The colours of the first cell of the line that starts with the text:
# [foreground, background] as palette numbers, -1 for the widget's default.
COLOURS = """((start) => {
  const buffer = nerokTerminal.buffer.active;
  for (let i = 0; i < buffer.length; i++) {
    const line = buffer.getLine(i);
    if (!line.translateToString(true).startsWith(start)) continue;
    const cell = line.getCell(0);
    return [cell.isFgDefault() ? -1 : cell.getFgColor(), cell.isBgDefault() ? -1 : cell.getBgColor()];
  }
  return null;
})"""

# A file of the game's folder as the browser keeps it (IDBFS's database), in
# base64, or null.
STORED_FILE = """((path) => new Promise((resolve, reject) => {
  const opened = indexedDB.open('/nerok');
  opened.onerror = () => reject(opened.error);
  opened.onsuccess = () => {
    const db = opened.result;
    const read = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA')
      .get(path);
    read.onerror = () => reject(read.error);
    read.onsuccess = () => {
      db.close();
      const entry = read.result;
      if (!entry) return resolve(null);
      const c = entry.contents;  // an Int8Array
      const bytes = new Uint8Array(c.buffer, c.byteOffset, c.length);
      resolve(btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join('')));
    };
  };
}))"""

NOTES = "document.getElementById('notes').textContent"

# The page's labels as they stand, to compare German with German.
LABELS = """Array.from(document.querySelectorAll('[data-text]'),
                      (e) => (e.tagName === 'META' ? e.content : e.innerHTML)).join('\\n')"""

# The first line of the start menu and its hint, in each language.
START_MENU = {"de": "Wie moechtest du beginnen?", "en": "How do you want to begin?"}
# The headings of the guide beside the terminal, joined by "|".
GUIDE_HEADINGS = ("Array.from(document.querySelectorAll('#guide-text h2'),"
                  " (h) => h.textContent).join('|')")

# Text pasted into the terminal rather than typed.
class Paste(str):
    pass


# The keys of a new game from the start menu to the command menu, each
# after the text that asks for it: captain Kira (typed with a Backspace
# and an Escape), ship Aurora (pasted), no turret, officer Kai.
NEW_GAME = [
    ("Waehle, indem du", "1"),
    ("Eingabe: ", "Xy\x1bKirx\x7fa\r"),
    ("Du taufst dein Schiff: ", Paste("Aurora\n")),
    ("2 - Nein.", "2"),
    ("Du nennst ihn ", "Kai\r"),
    ("Druecke eine Taste", " "),
    ("Waehle deine Handlung.", "5"),
    ("Druecke eine Taste", " "),
]

# The middle of the first line in view that starts with the text, as
# [x, y] on the page, or null when no such line is in view.
LINE_AT = """((start) => {
  const buffer = nerokTerminal.buffer.active;
  const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
  const height = screen.height / nerokTerminal.rows;
  for (let row = 0; row < nerokTerminal.rows; row++) {
    const line = buffer.getLine(buffer.viewportY + row);
    if (line && line.translateToString(true).startsWith(start)) {
      return [screen.left + screen.width / 3, screen.top + (row + 0.5) * height];
    }
  }
  return null;
})"""

# Set up before the page's scripts: the terminal's width when the title is
# handed to it.
TITLE_COLUMNS = """
Object.defineProperty(window, 'nerokTerminal', {
  configurable: true,
  get() { return this.nerokWatched; },
  set(terminal) {
    this.nerokWatched = terminal;
    const write = terminal.write.bind(terminal);
    terminal.write = (data, done) => {
      if (typeof data !== 'string') data = new TextDecoder().decode(data);
      if (data.includes('>----NN-----NN')) window.nerokTitleColumns = terminal.cols;
      return write(data, done);
    };
  },
});
"""

# The middle of an element, as [x, y] on the page, scrolled into view first
# as a player would.
CENTRE = """((selector) => {
  document.querySelector(selector).scrollIntoView({ block: 'nearest' });
  const r = document.querySelector(selector).getBoundingClientRect();
  return [r.x + r.width / 2, r.y + r.height / 2];
})"""

# The browser's look for a new version of the site, as it makes now and then.
UPDATE = ("navigator.serviceWorker.getRegistration().then((r) => r.update())"
          ".then(() => true, () => true)")

TEXTAREA_FOCUSED = "document.activeElement === nerokTerminal.textarea"
HINT_HIDDEN = "document.getElementById('focus-hint').hidden"

passed = []


def ok(what):
    passed.append(what)
    print(f"ok - {what}", flush=True)


def data(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


async def screen(page):
    return await page.evaluate(SCREEN)


async def shows(page, text, timeout=20, after=0):
    """Waits until the terminal shows text after the first `after` characters."""
    await page.wait_for(f"{SCREEN}.indexOf({text!r}, {after}) >= 0", timeout, what=repr(text))


async def play(page, steps, after=0):
    """Types each step's keys once its text has appeared anew: keys typed
    before the game asks would be taken by a pause or thrown away."""
    for prompt, keys in steps:
        await shows(page, prompt, after=after)
        after = await page.evaluate(f"{SCREEN}.indexOf({prompt!r}, {after})") + len(prompt)
        if isinstance(keys, Paste):
            await page.evaluate(f"nerokTerminal.paste({str(keys)!r})")
        else:
            await page.type(keys)
    return after


async def tap(page, x, y):
    """A finger's tap at the point (the page emulates a touch screen)."""
    point = [{"x": x, "y": y}]
    await page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
    await asyncio.sleep(0.05)
    await page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    await asyncio.sleep(0.05)


async def click(page, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        await page.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                     "button": "left", "clickCount": 1})


async def line_at(page, start):
    return await page.evaluate(f"{LINE_AT}({start!r})")


async def tab(page, shift=False):
    base = {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9, "nativeVirtualKeyCode": 9,
            "modifiers": 8 if shift else 0}
    await page.send("Input.dispatchKeyEvent", dict(base, type="rawKeyDown"))
    await page.send("Input.dispatchKeyEvent", dict(base, type="keyUp"))


async def accessibility(page, build):
    """axe-core's check of the page as it stands: the violations of impact
    serious or critical, as 'rule: element' texts."""
    with open(os.path.join(build, "npm", "node_modules", "axe-core", "axe.min.js")) as f:
        await page.evaluate(f.read() + "; true")
    found = await page.evaluate(
        "axe.run(document, {resultTypes: ['violations']}).then((r) => r.violations"
        ".filter((v) => v.impact === 'serious' || v.impact === 'critical')"
        ".map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))")
    return found


async def stored(page, path="/nerok/save.txt"):
    value = await page.evaluate(f"{STORED_FILE}({path!r})")
    return base64.b64decode(value) if value is not None else None


async def choose_file(page, path):
    element = await page.send("Runtime.evaluate",
                              {"expression": "document.getElementById('upload-file')"})
    await page.send("DOM.setFileInputFiles",
                    {"files": [path], "objectId": element["result"]["objectId"]})


async def leave(page, navigate):
    """Navigates away (reload or another address) and waits for the new
    page's terminal; returns how many leave-the-page questions came before."""
    dialogs = page.dialogs
    await page.evaluate("window.nerokLeft = true")
    await navigate()
    await page.wait_for("window.nerokLeft === undefined && window.nerokTerminal !== undefined",
                        what="the new page")
    return dialogs


def reload(page):
    return leave(page, lambda: page.send("Page.reload"))


def go(page, url):
    return leave(page, lambda: page.go(url))


def new_version(site, title, missing=None):
    """Changes the page's title, and the cache name as the build would;
    with `missing`, that file of the site is not there."""
    for name, old, new in (("index.html", r"<title>[^<]*</title>", f"<title>{title}</title>"),
                           ("service_worker.js", r"const CACHE = 'nerok-",
                            f"const CACHE = 'nerok-{len(title)}-")):
        path = os.path.join(site, name)
        with open(path) as f:
            text = f.read()
        assert re.search(old, text), f"{name} has no {old}"
        with open(path, "w") as f:
            f.write(re.sub(old, new, text, count=1))
    if missing:
        os.remove(os.path.join(site, missing))


async def main(scratch):
    # A copy of the site, so that a new version of it can be put in place.
    site = os.path.join(scratch, "site")
    shutil.copytree(SITE, site)
    server = devtools.Server(site).start()
    try:
        await browser_failures.run_all(sys.modules[__name__], server, scratch)
        await phone(server, scratch)
        await browser_phone.phone_touch(server, scratch, OUT, ok)
        await kept_game(server, scratch)
        await browser_recording.run(sys.modules[__name__], server, scratch, BINARY)
        await browser_reader.reader_mode(server, scratch, sys.modules[__name__])
    except BaseException:
        server.stop()
        raise
    # A browser that prefers German, whatever the machine's settings are.
    browser = await devtools.Browser(scratch, ["--accept-lang=de-DE,de"]).start()
    try:
        await run(server, browser, scratch, site)
    finally:
        await browser.stop()
        server.stop()


async def run(server, browser, scratch, site):
    start = server.url("index.html?speed=0&seed=4242")
    page = await browser.new_page(start)

    # The intro, its colours and the start menu, read from the widget.
    await shows(page, "Wie moechtest du beginnen?")
    text = await screen(page)
    for line in ("WILLKOMMEN", "ZU", ">>>>>>>>>>", ">----NN-----NN-----EEEEEEEE-----RRRRRRR",
                 "Druecke Alt+Enter, um in den Vollbild-Modus zu wechseln.",
                 "2 - Als Captain eines Forschungskreuzers. (Leicht/Empfholen)"):
        assert line in text, f"the intro lacks {line!r}:\n{text}"
    # Light blue, bright white on blue, bright white on black: the game's
    # colours 9, 15/1 and 15/0 as the terminal's palette numbers.
    for start_of_line, colours in (("WILLKOMMEN", [12, 0]), (">>>>", [15, 4]),
                                   ("Wie moechtest", [15, 0])):
        shown = await page.evaluate(f"{COLOURS}({start_of_line!r})")
        assert shown == colours, f"{start_of_line}: colours {shown}, not {colours}"
    theme = await page.evaluate("nerokTerminal.options.theme")
    assert (theme["background"], theme["blue"], theme["brightBlue"]) == (
        "#000000", "#0000aa", "#5555ff"), theme
    ok("the intro's texts and colours are in the terminal widget")
    german_labels = await page.evaluate(LABELS)
    assert await page.evaluate("document.getElementById('language-de').ariaPressed") == "true"

    # The screenshot shows the title in its colours.
    await page.evaluate("nerokTerminal.scrollToLine(0)")
    await page.screenshot(os.path.join(OUT, "browser_test.png"))
    await page.evaluate("nerokTerminal.scrollToBottom()")
    ok("a screenshot is kept in the build folder")

    violations = await accessibility(page, OUT)
    assert not violations, violations
    ok("axe-core finds no serious or critical fault on the page")

    assert await page.evaluate("document.activeElement === nerokTerminal.textarea")
    assert await page.evaluate("document.getElementById('focus-hint').hidden")
    size = await page.evaluate("[nerokTerminal.cols, nerokTerminal.rows]")
    await page.evaluate("nerokTerminal.blur()")
    assert await page.evaluate("[nerokTerminal.cols, nerokTerminal.rows]") == size, \
        "the hint changed the terminal's size"
    assert not await page.evaluate("document.getElementById('focus-hint').hidden")
    box = await page.evaluate("(() => { const r = document.getElementById('terminal')"
                              ".getBoundingClientRect(); return [r.x + r.width / 2,"
                              " r.y + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        await page.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                     "button": "left", "clickCount": 1})
    await page.wait_for("document.activeElement === nerokTerminal.textarea", what="the focus")
    assert await page.evaluate("document.getElementById('focus-hint').hidden")
    ok("the terminal has the focus on load and after a click, and a hint over it while it has"
       " not")

    # Tab goes on to the key bar; Shift+Tab back to the reader switch
    # above the terminal.
    for shift in (False, True):
        await tab(page, shift)
        assert not await page.evaluate(TEXTAREA_FOCUSED), "Tab stayed in the terminal"
        if not shift:
            assert await page.evaluate("document.activeElement.id") == "key-next"
        await page.evaluate("nerokTerminal.focus()")
    ok("Tab and Shift+Tab leave the terminal for the page's controls")

    # A new game by typed keys, then a save.
    at = await play(page, NEW_GAME)
    await shows(page, "Waehle deine Handlung.", after=at)
    text = await screen(page)
    assert "Wie ist dein Name?     Eingabe: Kira\n" in text, text
    ok("a new game is played by typed (and pasted) keys up to the command menu")

    # The key bar is for players without a keyboard: gone once keys are typed.
    assert await page.evaluate("document.getElementById('key-bar').hidden")

    # After each control of the page the next key goes to the game: "5"
    # shows the ship's status, Space leads back to the command menu.
    controls = [
        ("the guide", "click", "#guide summary"),
        ("the language switch", "click", "#language-en"),
        ("the language switch back", "click", "#language-de"),
        ("the screen reader checkbox", "click", "#reader"),
        ("the screen reader checkbox again", "click", "#reader"),
        ("the full-screen button", "click", "#full-screen"),
        ("the download link", "click", "#download"),
        ("the speed control", "pace", "#pace"),
        ("the upload", "click", "#upload"),
    ]
    for what, how, selector in controls:
        if how == "click":
            # In view first: the full-screen page may have scrolled it off.
            await page.evaluate(f"document.querySelector({selector!r})"
                                ".scrollIntoView({block: 'center'})")
            await click(page, *await page.evaluate(f"{CENTRE}({selector!r})"))
        elif how == "pace":
            await page.evaluate("(() => { const s = document.getElementById('pace'); s.focus();"
                                " s.value = '0.3333'; s.dispatchEvent(new Event('change')); })()")
        await page.wait_for(TEXTAREA_FOCUSED, 5, what=f"the focus back after {what}")
        at = await play(page, [("Waehle deine Handlung.", "5"), ("Druecke eine Taste", " ")],
                        after=at)
        await shows(page, "Waehle deine Handlung.", after=at)
    assert await page.evaluate("localStorage.getItem('nerok-tempo')") == "0.3333"
    # While a game is under way, the upload link says where to use it.
    assert "im Startmenü laden" in await page.evaluate(NOTES)
    await page.evaluate("document.getElementById('guide').open = false")
    ok("after each control of the page the next key reaches the game")

    at = await play(page, [("Waehle deine Handlung.", "9")], after=at)
    await shows(page, "Spiel wurde gespeichert.", after=at)
    saved = await stored(page)
    # The very file the terminal game writes for the same seed and keys.
    assert saved == data("browser_save.txt"), saved
    at = await play(page, [("2 - Nein.", "2"), ("Druecke eine Taste", " ")], after=at)
    await shows(page, "Waehle deine Handlung.", after=at)
    ok("a save is in the browser's storage, as the terminal game writes it")

    # The download link hands over the stored file.
    downloads = os.path.join(scratch, "downloads")
    os.makedirs(downloads)
    await browser.send("Browser.setDownloadBehavior",
                       {"behavior": "allow", "downloadPath": downloads, "eventsEnabled": True})
    await page.evaluate("document.getElementById('download').click()")
    downloaded = os.path.join(downloads, "save.txt")
    deadline = time.monotonic() + 20
    while not any(e["method"] == "Browser.downloadProgress"
                  and e["params"].get("state") == "completed" for e in browser.events):
        assert time.monotonic() < deadline, "the download did not finish"
        await asyncio.sleep(0.05)
    with open(downloaded, "rb") as f:
        assert f.read() == saved
    ok("the download link gives the stored file byte for byte")

    # A reload asks first. In the start menu a broken file is refused and
    # the stored save kept; a save from the terminal game is taken.
    dialogs = await reload(page)
    await shows(page, "Wie moechtest du beginnen?")
    assert page.dialogs == dialogs + 1, "no question before leaving a running game"
    broken = os.path.join(scratch, "save.txt")
    with open(broken, "wb") as f:
        f.write(saved[: len(saved) // 2])
    await choose_file(page, broken)
    await page.wait_for(f"{NOTES}.includes('kein Spielstand')", what="the refusal")
    assert await stored(page) == saved
    ok("a broken save file is refused and the stored save kept")

    terminal_save = os.path.join(scratch, "terminal", "save.txt")
    os.makedirs(os.path.dirname(terminal_save))
    shutil.copy(os.path.join(DATA, "terminal_save.txt"), terminal_save)
    await choose_file(page, terminal_save)
    await page.wait_for(f"{NOTES}.includes('übernommen')", what="the acceptance", timeout=5)
    assert await stored(page) == data("terminal_save.txt")
    ok("after a reload (asked first), in the start menu, a save file from the terminal game is"
       " taken")

    # "0" continues it; once a game is under way, an upload is refused.
    await page.type("0")
    await shows(page, "Spielstand wurde erfolgreich geladen.")
    await shows(page, "Waehle deine Handlung.")
    await choose_file(page, os.path.join(DATA, "browser_save.txt"))
    await page.wait_for(f"{NOTES}.includes('im Startmenü laden')",
                        what="the note on where to load", timeout=5)
    assert await stored(page) == data("terminal_save.txt")
    ok("\"0\" continues the saved game, and then an upload is refused with a note")

    # A second tab waits for the first one instead of playing beside it.
    second = await browser.new_page(start)
    await second.wait_for(f"{NOTES}.includes('läuft schon in einem anderen Tab')",
                          what="the second tab's message")
    assert "WILLKOMMEN" not in await screen(second)
    assert "anderen Tab" not in await screen(second), "the message stands twice"
    await page.send("Page.navigate", {"url": "about:blank"})
    await page.wait_for("location.href === 'about:blank'", what="the first tab to leave")
    await shows(second, "Wie moechtest du beginnen?")
    ok("a second tab waits with a message until the first one has left")

    # The terminal game's save continues; quitting ends the game, and a new
    # one starts without a reload.
    await second.type("0")
    await play(second, [("Spielstand wurde erfolgreich geladen.", ""),
                        ("Waehle deine Handlung.", "9"), ("2 - Nein.", "1")])
    await shows(second, "Du hast das Spiel beendet.")
    await second.wait_for("!document.getElementById('game-over').hidden", what="the end")
    assert await second.evaluate(HINT_HIDDEN), "the focus hint shows after the end"
    await second.evaluate("document.getElementById('notes').focus(); nerokTerminal.focus()")
    # Stray keys, in the terminal and on the button, keep the last screen.
    await second.type(" x\r")
    await tab(second)
    assert await second.evaluate("document.activeElement.id") == "restart"
    await second.type(" ")
    await asyncio.sleep(0.5)
    assert "Du hast das Spiel beendet." in await screen(second), "the last screen went"
    assert await second.evaluate(HINT_HIDDEN), "the focus hint shows after the end"
    # An upload after the end, with Enter on the button right after it: the
    # new game finds the file it brought.
    await choose_file(second, os.path.join(DATA, "browser_save.txt"))
    await second.type("\r")
    await shows(second, "Wie moechtest du beginnen?")
    assert "Du hast das Spiel beendet." not in await screen(second)
    assert await second.evaluate(TEXTAREA_FOCUSED)
    ok("a save from the terminal game continues; the last screen stays after stray keys until"
       " Enter on \"Neues Spiel starten\"")
    await second.wait_for(f"{NOTES}.includes('„browser_save.txt“ übernommen')",
                          what="the upload", timeout=5)
    assert await stored(second) == data("browser_save.txt")
    at = await play(second, [("Wie moechtest du beginnen?", "0"),
                             ("Spielstand wurde erfolgreich geladen.", "")])
    await shows(second, "Waehle deine Handlung.", after=at)
    ok("an upload after the end, then a new game at once: the new game continues it")

    # The site is in the service worker's cache.
    await second.wait_for("navigator.serviceWorker.controller !== null", 20,
                          what="the service worker")
    await second.wait_for("caches.keys().then(k => k.length === 1)", what="the cache")
    first_cache = await second.evaluate("caches.keys().then(k => k[0])")
    cached = await second.evaluate(
        "caches.keys().then(k => caches.open(k[0])).then(c => c.keys()).then(r => r.length)")
    assert cached >= 10, cached
    # The English catalog and guide join it once English is asked for (see
    # browser_phone.py for a German player's cache without them), and a new
    # version's cache takes them over: the English game below plays without
    # a network.
    await second.evaluate("document.getElementById('language-en').click()")
    await second.wait_for(browser_phone.ENGLISH_CACHED, what="the English files in the cache")
    await second.evaluate("document.getElementById('language-de').click()")

    # A new version of the site, published while a game runs: once the
    # browser has found it, its cache takes the old one's place, the game
    # plays on, and "Neues Spiel starten" loads the new version.
    assert await second.evaluate("document.title") == "Nerok"
    new_version(site, "Nerok (neu)")
    await second.evaluate(UPDATE)
    await second.wait_for(f"caches.keys().then(k => k.length === 1 && k[0] !== {first_cache!r})",
                          what="the new version's cache")
    at = await play(second, [("Waehle deine Handlung.", "5"), ("Druecke eine Taste", " "),
                             ("Waehle deine Handlung.", "9"), ("2 - Nein.", "1")], after=at)
    await shows(second, "Du hast das Spiel beendet.", after=at)
    dialogs = await leave(second, lambda: second.evaluate(
        "document.getElementById('restart').click(), true"))
    assert second.dialogs == dialogs
    await shows(second, "Wie moechtest du beginnen?")
    assert await second.evaluate("document.title") == "Nerok (neu)"
    ok("a new version published during a game: the game plays on, and a new game loads the"
       " new version")

    # A version that cannot be fetched whole (a file is missing) leaves the
    # complete one in charge, and its cache alone.
    new_cache = await second.evaluate("caches.keys().then(k => k[0])")
    new_version(site, "Nerok (kaputt)", missing="guide.de.md")
    await second.evaluate(UPDATE)
    await second.wait_for("navigator.serviceWorker.getRegistration()"
                          ".then((r) => !r.installing && !r.waiting)", what="the failed update")
    assert await second.evaluate("caches.keys()") == [new_cache]
    ok("a new version that cannot be fetched whole leaves the old one's cache")

    # With the server gone, the game (the complete new version) loads and plays.
    server.stop()
    await reload(second)
    await shows(second, "Wie moechtest du beginnen?")
    assert await second.evaluate("document.title") == "Nerok (neu)"
    await second.type("1")
    await shows(second, "Wie ist dein Name?")
    ok("the game loads and plays with the server gone")

    # An emoji (committed as an input method does) and Backspace: the erase
    # takes the two columns the widget drew, and the cursor is back after
    # "Kirk".
    await second.type("Kirk")
    await second.send("Input.insertText", {"text": "\U0001F600"})
    await shows(second, "Eingabe: Kirk\U0001F600")
    await second.type("\x7f!")
    # (The erase leaves blanks at the end of the row.)
    row = "Wie ist dein Name?     Eingabe: Kirk!"
    await second.wait_for(f"{SCREEN}.split('\\n').some((line) => line.trimEnd() === {row!r})",
                          what=repr(row))
    ok("an emoji is erased over the columns the widget drew it")

    # A game that fails (here a call of the page that throws) ends on the
    # page with a note and a new game, and leaving asks nothing.
    await second.evaluate("(() => { const write = nerokTerminal.write;"
                          " nerokTerminal.write = () => { nerokTerminal.write = write;"
                          " throw new Error('zerbrochen'); }; })()")
    await second.type("x")
    await second.wait_for(f"{NOTES}.includes('wegen eines Fehlers beendet: Error: zerbrochen')",
                          what="the note on the failure", timeout=5)
    assert not await second.evaluate("document.getElementById('game-over').hidden")
    await second.evaluate("document.getElementById('restart').click()")
    await shows(second, "Wie moechtest du beginnen?")
    assert "wegen eines Fehlers" not in await second.evaluate(NOTES), "the note stayed"
    await second.evaluate("nerokTerminal.write = () => { throw new Error('zerbrochen'); }")
    await second.type("1")
    await second.wait_for(f"{NOTES}.includes('wegen eines Fehlers')",
                          what="the second failure", timeout=5)
    dialogs = await reload(second)
    assert second.dialogs == dialogs, "a question before leaving a game that has failed"
    ok("a game that fails ends with a note and \"Neues Spiel starten\"; leaving asks nothing")

    # The screen reader mode, and a note for a wrong value in the address.
    await go(second, server.url("index.html?speed=0&reader=1&seed=abc&lang=fr"))
    await shows(second, "Wie moechtest du beginnen?")
    assert await second.evaluate("document.getElementById('reader').checked")
    assert await second.evaluate("nerokTerminal.options.screenReaderMode")
    assert await second.evaluate("document.querySelector('.xterm-accessibility') !== null")
    await second.wait_for(f"{NOTES}.includes('?seed=abc wurde nicht übernommen')"
                          f" && {NOTES}.includes('?lang=fr wurde nicht übernommen')",
                          what="the notes on ?seed=abc and ?lang=fr")
    await go(second, server.url("index.html?speed=0"))
    await shows(second, "Wie moechtest du beginnen?")
    assert await second.evaluate("document.getElementById('reader').checked"), "not remembered"
    ok("?reader=1 turns on the screen reader mode and is remembered; a wrong ?seed or ?lang"
       " is noted")

    # The player's guide beside the terminal, from the cache.
    await second.evaluate("document.getElementById('guide').open = true")
    await second.wait_for(GUIDE_HEADINGS + " === 'Erste Schritte|Gut spielen'"
                          " && document.querySelector('#guide-text li strong')?.textContent"
                          " === 'Energie.'", what="the guide")
    ok("the player's guide opens beside the terminal")


    # In English: ?lang=en gives the English game, the page's labels and the
    # README's guide.
    await go(second, server.url("index.html?speed=0&lang=en"))
    await shows(second, START_MENU["en"])
    text = await screen(second)
    for line in ("WELCOME", ">----NN-----NN-----EEEEEEEE-----RRRRRRR",
                 "Press Alt+Enter to switch to full screen.",
                 "2 - As captain of a research cruiser. (Easy, recommended)",
                 "0 - Continue the saved game.",
                 "Choose by pressing the matching key on your keyboard."):
        assert line in text, f"the English intro lacks {line!r}:\n{text}"
    assert START_MENU["de"] not in text
    assert await second.evaluate("document.documentElement.lang") == "en"
    assert await second.evaluate(
        "document.getElementById('download').textContent") == "Download the saved game"
    assert await second.evaluate("document.getElementById('language-en').ariaPressed") == "true"
    await second.evaluate("document.getElementById('guide').open = true")
    await second.wait_for(GUIDE_HEADINGS + " === 'First steps|Playing well'"
                          " && document.querySelector('#guide-text li strong')?.textContent"
                          " === 'Energy.'", what="the English guide")
    ok("?lang=en shows the English intro, start menu, labels and guide")

    # The switch: the page at once, the game from its next start; the choice
    # is remembered, and ?lang leaves the address so as not to override it.
    await second.evaluate("document.getElementById('language-de').click()")
    assert await second.evaluate(LABELS) == german_labels
    await second.wait_for(GUIDE_HEADINGS + " === 'Erste Schritte|Gut spielen'",
                          what="the German guide")
    assert await second.evaluate("location.search") == "?speed=0"
    assert START_MENU["de"] not in await screen(second), "the running game changed its language"
    await reload(second)
    await shows(second, START_MENU["de"])
    await second.evaluate("document.getElementById('language-en').click()")
    assert await second.evaluate("localStorage.getItem('nerok-sprache')") == "en"
    await reload(second)
    await shows(second, START_MENU["en"])
    ok("the language switch changes the page at once and the game from the next start,"
       " remembered")

    # Without a choice, the browser's first preference of English and German.
    await second.evaluate("localStorage.removeItem('nerok-sprache')")
    agent = await second.evaluate("navigator.userAgent")
    for accepted, language in (("de-DE,de", "de"), ("fr-FR,en-GB,de", "en")):
        await second.send("Emulation.setUserAgentOverride",
                          {"userAgent": agent, "acceptLanguage": accepted})
        await reload(second)
        await shows(second, START_MENU[language])
        assert await second.evaluate("document.documentElement.lang") == language, accepted
    ok("without a choice the page follows the browser's language")

KEPT_FILE = "/nerok/save.txt.recovery"
OFFER_SHOWN = "!document.getElementById('kept-game').hidden"


def energy_in(save_file):
    """The ship's energy in a save file (line 30)."""
    return int(save_file.split(b"\r\n")[29])


async def kept_game(server, scratch):
    """A browser killed at the command menu: its game is offered on the next
    visit, beside the save, which stays as it was."""
    folder = os.path.join(scratch, "kept")
    start = server.url("index.html?speed=0&seed=4242")
    flags = ["--accept-lang=de-DE,de"]

    async def visit():
        browser = await devtools.Browser(folder, flags).start()
        page = await browser.new_page(start)
        await page.wait_for("window.nerokTerminal !== undefined", what="the page")
        await shows(page, "Wie moechtest du beginnen?")
        return browser, page

    browser, page = await visit()
    try:
        at = await play(page, NEW_GAME + [("Waehle deine Handlung.", "9"), ("2 - Nein.", "2"),
                                          ("Druecke eine Taste", " ")])
        await shows(page, "Waehle deine Handlung.", after=at)
        saved = await stored(page)
        assert saved is not None and energy_in(saved) == 1000
        # One more turn: 100 of the energy for the shields. Once the
        # browser has stored the game as it waits after it, it is killed.
        at = await play(page, [("Waehle deine Handlung.", "3"),
                               ("zu unseren Schilden transferieren? ", "100\r")], after=at)
        await shows(page, "Waehle deine Handlung.", after=at)
        assert "Unsere Energie:  940" in (await screen(page))[at:], (await screen(page))[at:]
        deadline = time.monotonic() + 20
        while (kept := await stored(page, KEPT_FILE)) is None or energy_in(kept) != 940:
            assert time.monotonic() < deadline, "the game was not kept"
            await asyncio.sleep(0.05)
    finally:
        await browser.kill()

    browser, page = await visit()
    try:
        await page.wait_for(OFFER_SHOWN, what="the offer")
        assert await page.evaluate(
            "document.getElementById('kept-game').textContent.replace(/\\s+/g, ' ').trim()"
        ) == "Ein unterbrochenes Spiel wurde aufbewahrt. Unterbrochenes Spiel fortsetzen Verwerfen"
        assert await stored(page) == saved
        await click(page, *await page.evaluate(f"{CENTRE}('#kept-continue')"))
        await shows(page, "Spielstand wurde erfolgreich geladen.")
        at = await page.evaluate(f"{SCREEN}.indexOf('Spielstand wurde erfolgreich geladen.')")
        await shows(page, "Waehle deine Handlung.", after=at)
        text = (await screen(page))[at:]
        assert "Unsere Energie:  940" in text, text
        assert "Funktionsweise der Schiffssysteme, Kai." in text, text
        assert not await page.evaluate(OFFER_SHOWN)
        assert await page.evaluate(TEXTAREA_FOCUSED)
        assert await stored(page) == saved
        ok("a game kept when the browser was killed is offered on the next visit, and the"
           " offer continues it with its officer; the save stays as it was")
    finally:
        # The continued game is still the kept one.
        await browser.kill()

    browser, page = await visit()
    try:
        await page.wait_for(OFFER_SHOWN, what="the offer after the second kill")
        await click(page, *await page.evaluate(f"{CENTRE}('#kept-discard')"))
        assert not await page.evaluate(OFFER_SHOWN)
        deadline = time.monotonic() + 20
        while await stored(page, KEPT_FILE) is not None:
            assert time.monotonic() < deadline, "the kept game stayed in the storage"
            await asyncio.sleep(0.05)
        await reload(page)
        await shows(page, "Wie moechtest du beginnen?")
        # The offer would come once the storage is open, with the links.
        await page.wait_for("!document.getElementById('download').ariaDisabled",
                            what="the storage")
        await asyncio.sleep(0.3)
        assert not await page.evaluate(OFFER_SHOWN), "the discarded game is offered again"
        assert await stored(page) == saved
        ok("\"Verwerfen\" removes the offer for good, and the save stays as it was")
    finally:
        await browser.stop()


async def phone(server, scratch):
    """A phone: 390 by 844 with a touch screen and no keyboard."""
    browser = await devtools.Browser(os.path.join(scratch, "phone"),
                                     ["--accept-lang=de-DE,de"]).start()
    try:
        page = await browser.new_page()
        await page.send("Emulation.setDeviceMetricsOverride",
                        {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
        await page.send("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                               "maxTouchPoints": 5})
        await page.send("Page.addScriptToEvaluateOnNewDocument", {"source": TITLE_COLUMNS})
        await page.go(server.url("index.html?speed=0&seed=4242"))
        await page.wait_for("window.nerokTerminal !== undefined", what="the page")
        await shows(page, "Wie moechtest du beginnen?")
        assert await page.evaluate("window.nerokTitleColumns") >= 74
        assert await page.evaluate("nerokTerminal.cols") < 74, "the title's font stayed"
        assert not await page.evaluate("document.getElementById('key-bar').hidden")
        assert await page.evaluate("document.querySelector('[data-text=introTouch]')"
                                   ".offsetParent !== null"), "no word on tapping"
        await page.evaluate("nerokTerminal.scrollToLine(0)")
        await page.screenshot(os.path.join(OUT, "browser_test_phone.png"))
        await page.evaluate("nerokTerminal.scrollToBottom()")
        ok("on a phone the title fits, the key bar shows and the page says to tap")

        async def tap_line(start):
            found = await line_at(page, start)
            assert found, f"no line {start!r} in view:\n{await screen(page)}"
            await tap(page, *found)

        async def tap_key(selector):
            await tap(page, *await page.evaluate(f"{CENTRE}({selector!r})"))

        async def soft_keyboard(text):
            await page.send("Input.insertText", {"text": text})

        await tap_line("1 - Alleine")
        await shows(page, "Wie ist dein Name?")
        await tap(page, *await page.evaluate(f"{CENTRE}('#terminal')"))
        assert await page.evaluate("nerokTerminal.textarea.inputMode") == "text"
        await soft_keyboard("Kira")
        await tap_key("#key-enter")
        at = await page.evaluate(f"{SCREEN}.indexOf('Du taufst dein Schiff: ')")
        await shows(page, "Du taufst dein Schiff: ")
        await soft_keyboard("Aurora")
        await page.type("\r")
        await shows(page, "2 - Nein.")
        assert await page.evaluate("nerokTerminal.textarea.inputMode") == "none"
        await tap_line("2 - Nein.")
        await shows(page, "Du nennst ihn ")
        await tap_key("#keyboard")
        assert await page.evaluate("nerokTerminal.textarea.inputMode") == "text"
        await soft_keyboard("Kai")
        await tap_key("#key-enter")
        await shows(page, "Druecke eine Taste")
        await tap_key("#key-next")
        await shows(page, "Waehle deine Handlung.")
        assert await page.evaluate("nerokTerminal.textarea.inputMode") == "none", \
            "the keyboard stays open at a menu"
        # The turret question's "1 - Ja." further up is no longer a choice
        # ("1" would now fly to another system).
        row = await page.evaluate(f"{SCREEN}.split('\\n').findIndex((l) => l === '1 - Ja.')")
        await page.evaluate(f"nerokTerminal.scrollToLine({row})")
        before = await screen(page)
        await tap_line("1 - Ja.")
        await asyncio.sleep(0.5)
        assert await screen(page) == before, "a tap on an older menu chose something"
        await page.evaluate("nerokTerminal.scrollToBottom()")
        await tap_line("5 - Schiffsstatus")
        await shows(page, "Schiffsstatus:", after=at)
        text = await screen(page)
        assert "Wie ist dein Name?     Eingabe: Kira\n" in text, text
        assert "Du taufst dein Schiff: Aurora\n" in text, text
        await page.screenshot(os.path.join(OUT, "browser_test_phone_game.png"))
        ok("a new game is played on a phone by taps on menu lines, the key bar and the"
           " soft keyboard; an older menu's line does nothing")

        violations = await accessibility(page, OUT)
        assert not violations, violations
        ok("axe-core finds no serious or critical fault on the phone's page")
    finally:
        await browser.stop()


if __name__ == "__main__":
    scratch = devtools.scratch_folder("nerok-browser-test-")
    try:
        asyncio.run(main(scratch))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{len(passed)} checks passed")

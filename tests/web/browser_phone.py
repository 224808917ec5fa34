"""The web edition on phones, touch only: swiping through the terminal's
history, the start menu's size, a tap that goes on, the page's controls
and notes within reach, and a phone held sideways. Called by
browser_test.py; the screenshots go to its folder for them."""

import asyncio
import os

import devtools

# The terminal widget's text, line by line.
SCREEN = """(() => {
  const buffer = nerokTerminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true));
  return lines.join('\\n');
})()"""

# The lines in view, and the height of a row in CSS pixels.
IN_VIEW = """(() => {
  const buffer = nerokTerminal.buffer.active;
  const lines = [];
  for (let row = 0; row < nerokTerminal.rows; row++) {
    const line = buffer.getLine(buffer.viewportY + row);
    lines.push(line ? line.translateToString(true) : '');
  }
  return lines;
})()"""
ROW_HEIGHT = ("document.querySelector('#terminal .xterm-screen').getBoundingClientRect().height"
              " / nerokTerminal.rows")

# The middle of the first line in view that starts with the text.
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

# An element's box on the page: [left, top, right, bottom].
BOX = """((selector) => {
  const r = document.querySelector(selector).getBoundingClientRect();
  return [r.left, r.top, r.right, r.bottom];
})"""

START_MENU = "Wie moechtest du beginnen?"
PRESSED = "document.getElementById('full-screen').getAttribute('aria-pressed')"

# Whether the service worker's cache holds the English catalog and guide.
ENGLISH_CACHED = ("caches.keys().then(k => caches.open(k[0])).then(c => c.keys())"
                  ".then(r => r.map((q) => new URL(q.url).pathname))"
                  ".then(p => p.includes('/nerok.en.mo') && p.includes('/guide.en.md'))")


class Phone:
    """A page in a phone's screen, with a touch screen and no keyboard."""

    def __init__(self, page, width, height):
        self.page = page
        self.width = width
        self.height = height

    @classmethod
    async def open(cls, browser, url, width, height):
        page = await browser.new_page()
        await page.send("Emulation.setDeviceMetricsOverride",
                        {"width": width, "height": height, "deviceScaleFactor": 2,
                         "mobile": True})
        await page.send("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                               "maxTouchPoints": 5})
        await page.go(url)
        await page.wait_for("window.nerokTerminal !== undefined", what="the page")
        return cls(page, width, height)

    async def evaluate(self, expression):
        return await self.page.evaluate(expression)

    async def screen(self):
        return await self.evaluate(SCREEN)

    async def shows(self, text, after=0, timeout=20):
        await self.page.wait_for(f"{SCREEN}.indexOf({text!r}, {after}) >= 0", timeout,
                                 what=repr(text))

    async def touch(self, points):
        """A finger put down at the first point, moved through the others
        and lifted."""
        (x, y), moves = points[0], points[1:]
        await self.page.send("Input.dispatchTouchEvent",
                             {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        for x, y in moves:
            await asyncio.sleep(0.016)
            await self.page.send("Input.dispatchTouchEvent",
                                 {"type": "touchMove", "touchPoints": [{"x": x, "y": y}]})
        await asyncio.sleep(0.05)
        await self.page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        await asyncio.sleep(0.05)

    async def tap(self, x, y):
        await self.touch([(x, y)])

    async def tap_element(self, selector):
        left, top, right, bottom = await self.evaluate(f"{BOX}({selector!r})")
        await self.tap((left + right) / 2, (top + bottom) / 2)

    async def tap_line(self, start):
        found = await self.evaluate(f"{LINE_AT}({start!r})")
        assert found, f"no line {start!r} in view:\n{await self.screen()}"
        await self.tap(*found)

    async def box(self, selector):
        return await self.evaluate(f"{BOX}({selector!r})")

    async def close_tips(self):
        if not await self.evaluate("document.getElementById('touch-tips').hidden"):
            await self.tap_element("#touch-tips-close")


async def phone_touch(server, scratch, out, ok):
    browser = await devtools.Browser(os.path.join(scratch, "phone-touch"),
                                     ["--accept-lang=de-DE,de"]).start()
    try:
        await first_visit(browser, server, out, ok)
        await small_phone(browser, server, ok)
    finally:
        await browser.stop()
    # A browser of its own, which offers no kept game below the terminal.
    browser = await devtools.Browser(os.path.join(scratch, "phone-sideways"),
                                     ["--accept-lang=de-DE,de"]).start()
    try:
        await sideways(browser, server, out, ok)
    finally:
        await browser.stop()


async def first_visit(browser, server, out, ok):
    phone = await Phone.open(browser, server.url("index.html?speed=0&seed=4242"), 390, 844)
    await phone.shows(START_MENU)
    # The tips lie over the terminal, in view, until closed for good.
    left, top, right, bottom = await phone.box("#touch-tips")
    assert not await phone.evaluate("document.getElementById('touch-tips').hidden")
    assert 0 <= top and bottom <= phone.height, (top, bottom)
    await phone.page.screenshot(os.path.join(out, "browser_test_phone_tips.png"))
    await phone.close_tips()
    assert await phone.evaluate("document.getElementById('touch-tips').hidden")
    ok("on a first visit the touch tips show over the terminal, in view, and close")

    height = await phone.evaluate(ROW_HEIGHT)
    assert height >= 14, f"start-menu rows of {height:.1f} px"
    assert "Druecke Alt+Enter" in await phone.screen(), "the intro's end was cleared"
    await phone.page.screenshot(os.path.join(out, "browser_test_phone_start.png"))
    ok(f"at 390 px the start menu is in the normal font (rows of {height:.1f} px)")

    await phone.tap_line("1 - Alleine")
    await phone.shows("Wie ist dein Name?")
    await phone.tap_element("#terminal")
    await phone.page.send("Input.insertText", {"text": "Kira"})
    await phone.tap_element("#key-enter")
    await phone.shows("Du taufst dein Schiff: ")
    await phone.page.send("Input.insertText", {"text": "Aurora"})
    await phone.tap_element("#key-enter")
    await phone.shows("2 - Nein.")
    await phone.tap_line("2 - Nein.")
    await phone.shows("Du nennst ihn ")
    await phone.tap_element("#keyboard")
    await phone.page.send("Input.insertText", {"text": "Kai"})
    await phone.tap_element("#key-enter")
    await phone.shows("Druecke eine Taste")
    # A tap on the terminal, off any menu line, goes on as "Weiter" does.
    left, top, right, bottom = await phone.box("#terminal")
    await phone.tap((left + right) / 2, top + 20)
    await phone.shows("Waehle deine Handlung.")
    ok("a tap on the terminal while the game waits for any key goes on")

    # A tap on an older menu's line sends nothing, but shows a sign.
    row = await phone.evaluate(f"{SCREEN}.split('\\n').findIndex((l) => l === '1 - Ja.')")
    await phone.evaluate(f"nerokTerminal.scrollToLine({row})")
    before = await phone.screen()
    await phone.tap_line("1 - Ja.")
    assert await phone.evaluate("document.querySelector('.tap-line.refused') !== null")
    await asyncio.sleep(0.5)
    assert await phone.screen() == before, "a tap on an older menu chose something"
    assert await phone.evaluate("document.querySelector('.tap-line.refused') === null")
    ok("a tap on an older menu's line gives a short sign and sends no key")

    # A finger moved down over the terminal brings older lines back; the
    # page itself stays where it is, and nothing is chosen.
    await phone.evaluate("nerokTerminal.scrollToBottom()")
    bottom_line = await phone.evaluate("nerokTerminal.buffer.active.viewportY")
    above = await phone.evaluate(
        "nerokTerminal.buffer.active.getLine(nerokTerminal.buffer.active.viewportY - 3)"
        ".translateToString(true)")
    in_view = await phone.evaluate(IN_VIEW)
    x = (left + right) / 2
    await phone.touch([(x, top + 100 + 20 * i) for i in range(16)])
    now = await phone.evaluate("nerokTerminal.buffer.active.viewportY")
    assert now <= bottom_line - 10, f"a swipe of 300 px moved {bottom_line - now} lines"
    assert await phone.evaluate(IN_VIEW) != in_view
    assert above in await phone.evaluate(IN_VIEW), above
    assert await phone.evaluate("window.scrollY") == 0, "the page moved"
    assert await phone.screen() == before, "the swipe chose something"
    await phone.touch([(x, top + 400 - 25 * i) for i in range(16)])
    assert await phone.evaluate("nerokTerminal.buffer.active.viewportY") > now
    await phone.page.screenshot(os.path.join(out, "browser_test_phone_swipe.png"))
    ok("a swipe over the terminal scrolls its history both ways, not the page")

    # The page's controls from the key bar's row; after one is used, the
    # terminal is in full view again.
    await phone.tap_element("#page-controls")
    await asyncio.sleep(0.3)
    side_top = (await phone.box("#page-side"))[1]
    assert 0 <= side_top < phone.height / 2, side_top
    pace = await phone.box("#pace")
    assert pace[3] <= phone.height, "Tempo out of reach"
    await phone.tap_element("#full-screen")
    await phone.page.wait_for("document.fullscreenElement !== null", 5, what="full screen")
    await phone.page.wait_for("window.scrollY === 0", 5, what="the terminal back in view")
    await phone.page.wait_for(f"{PRESSED} === 'true'", 5, what="the button lit")
    await phone.tap_element("#page-controls")
    await asyncio.sleep(0.3)
    await phone.tap_element("#full-screen")
    await phone.page.wait_for("document.fullscreenElement === null", 5, what="full screen off")
    await phone.page.wait_for(f"{PRESSED} === 'false'", 5, what="the button no longer lit")
    await phone.page.wait_for("window.scrollY === 0", 5, what="the terminal back in view")
    ok("the page's controls are reached from the key bar; \"Vollbild\" shows its state and"
       " leaves it; the page goes back to the terminal")

    # A German player's first visit fetches nothing of the English edition,
    # nor does the service worker cache it.
    await phone.page.wait_for("navigator.serviceWorker.controller !== null", 20,
                              what="the service worker")
    await phone.page.wait_for("caches.keys().then(k => k.length === 1)", what="the cache")
    assert not await phone.evaluate(ENGLISH_CACHED), "English cached for a German player"
    fetched = await phone.evaluate("performance.getEntriesByType('resource')"
                                   ".map((e) => new URL(e.name).pathname)")
    assert "/nerok.en.mo" not in fetched and "/guide.en.md" not in fetched, fetched
    ok("a German player's first visit neither fetches nor caches the English files")
    await phone.page.close()


async def small_phone(browser, server, ok):
    # A seed the game refuses brings a note; the tips were closed before.
    phone = await Phone.open(browser, server.url("index.html?speed=0&seed=x"), 360, 640)
    await phone.shows(START_MENU)
    assert await phone.evaluate("document.getElementById('touch-tips').hidden"), \
        "the closed tips came back"
    height = await phone.evaluate(ROW_HEIGHT)
    assert height >= 14, f"start-menu rows of {height:.1f} px"
    await phone.page.wait_for("document.getElementById('notes').textContent !== ''", 10)
    notes = await phone.box("#notes")
    terminal = await phone.box("#terminal")
    keys = await phone.box("#key-bar")
    assert terminal[1] <= notes[1] < terminal[3], "the notes are not over the terminal"
    assert keys[1] - terminal[3] < 16, "the notes take rows below the terminal"
    await phone.tap_element("#notes")
    assert await phone.evaluate("document.getElementById('notes').offsetParent === null")
    ok(f"at 360 by 640 the start menu's rows are {height:.1f} px, and a note lies over the"
       " terminal until tapped")
    await phone.page.close()


async def sideways(browser, server, out, ok):
    phone = await Phone.open(browser, server.url("index.html?speed=0&seed=4242"), 844, 390)
    await phone.shows(START_MENU)
    terminal = await phone.box("#terminal")
    keys = await phone.box("#key-bar")
    assert terminal[3] - terminal[1] >= 390 - 20, f"the terminal is {terminal} high"
    assert keys[0] >= terminal[2], "the key bar is not beside the terminal"
    assert keys[3] <= 390, "the key bar runs off the screen"
    height = await phone.evaluate(ROW_HEIGHT)
    assert height >= 14, f"start-menu rows of {height:.1f} px"
    await phone.page.screenshot(os.path.join(out, "browser_test_phone_landscape.png"))
    await phone.tap_line("2 - Als Captain")
    await phone.shows("Wie ist dein Name?")
    ok("a phone held sideways: the terminal takes the full height, the key bar stands beside")
    await phone.page.close()

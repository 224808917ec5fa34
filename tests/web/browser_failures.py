"""The web edition when the browser or the network fails it: a full storage,
a storage that never answers, a module that fails to load once, a stalled
catalog, an upload while a kept game is offered, a browser without Web
Locks. Each scenario runs in a browser of its own, with a fresh profile;
browser_test.py calls them with its helpers."""

import asyncio
import os
import re
import time

import devtools

# The bound within which every use of the browser's storage ends, and that
# within which a stalled catalog gives way (web/page/saves.js, language.js),
# with room for a slow machine.
STORAGE_BOUND = 10
SLACK = 4

NOT_SAVED = "Das Spiel konnte nicht gespeichert werden."
SAVED = "Spiel wurde gespeichert."
NOTES = "document.getElementById('notes').textContent"
NOTE_COUNT = "document.querySelectorAll('#notes p').length"
OFFER_SHOWN = "!document.getElementById('kept-game').hidden"
STORAGE_OPEN = "document.getElementById('download').ariaDisabled !== 'true'"

# Made true by a script that runs before the page's own: Web Locks gone,
# as in older browsers.
NO_LOCKS = ("Object.defineProperty(Navigator.prototype, 'locks',"
            " { configurable: true, get: () => undefined });")
# indexedDB.open hands back a request that never answers.
SILENT_STORAGE = "IDBFactory.prototype.open = function () { return {}; };"
# The contrast of the first run of text in view that holds the text
# against the terminal's black, as the widget draws it.
CONTRAST = """((text) => {
  const span = Array.from(document.querySelectorAll('#terminal .xterm-rows span'))
    .find((s) => s.textContent.includes(text));
  if (!span) return null;
  const light = (c) => {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const [r, g, b] = getComputedStyle(span).color.match(/\\d+/g).map(Number);
  return (0.2126 * light(r) + 0.7152 * light(g) + 0.0722 * light(b) + 0.05) / 0.05;
})"""
# Every violation of the page's Content-Security-Policy, as it happens.
WATCH_POLICY = ("window.nerokViolations = [];"
                " document.addEventListener('securitypolicyviolation',"
                " (e) => nerokViolations.push(e.violatedDirective + ' ' + e.blockedURI));")


async def run_all(t, server, scratch):
    """t: browser_test's module, for its helpers."""
    for scenario in (full_storage, silent_storage, module_fails_once, stalled_catalog,
                     upload_over_offer, no_web_locks):
        await scenario(t, server, os.path.join(scratch, scenario.__name__))


async def fresh(scratch, script=None, url=None, server=None):
    browser = await devtools.Browser(scratch, ["--accept-lang=de-DE,de"]).start()
    page = await browser.new_page()
    if script:
        await page.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})
    if url:
        await page.go(server.url(url))
    return browser, page


def intercept(browser, page, pattern, answer):
    """Requests of the page whose address fits the pattern wait for
    answer(params), which says how to go on: 'fail', 'continue' or 'hold'
    (never answered)."""

    def paused(event):
        if event.get("sessionId") != page.session or event["method"] != "Fetch.requestPaused":
            return
        request = event["params"]["requestId"]
        how = answer(event["params"])
        if how == "fail":
            asyncio.ensure_future(page.send("Fetch.failRequest",
                                            {"requestId": request, "errorReason": "Failed"}))
        elif how == "continue":
            asyncio.ensure_future(page.send("Fetch.continueRequest", {"requestId": request}))

    browser.on_event(paused)
    return page.send("Fetch.enable", {"patterns": [{"urlPattern": pattern}]})


async def timed(t, page, text, after, bound):
    """Waits for the text and says how long it took; fails past the bound."""
    began = time.monotonic()
    await t.shows(page, text, timeout=bound, after=after)
    return time.monotonic() - began


async def full_storage(t, server, scratch):
    """The origin's quota at 1 byte: "9" is reported as failed within the
    bound, the game and the storage queue go on, and once there is room
    again "9" saves and the note on the storage goes."""
    browser, page = await fresh(scratch, url="index.html?speed=0&seed=4242", server=server)
    try:
        await t.shows(page, "Wie moechtest du beginnen?")
        await page.wait_for(STORAGE_OPEN, what="the storage")
        # Nothing saved yet: a note, which goes once a save has worked.
        await page.evaluate("document.getElementById('download').click()")
        await page.wait_for(f"{NOTES}.includes('Es ist noch kein Spielstand gespeichert.')",
                            what="the note on the download")
        origin = server.url("").rstrip("/")
        await page.send("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
        at = await t.play(page, t.NEW_GAME + [("Waehle deine Handlung.", "9")])
        took = await timed(t, page, NOT_SAVED, at, STORAGE_BOUND + SLACK)
        # The queue is free: the download hands over the game as the module
        # saved it, which the browser could not keep.
        downloads = os.path.join(scratch, "downloads")
        await browser.send("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads, "eventsEnabled": True})
        await page.evaluate("document.getElementById('download').click()")
        deadline = time.monotonic() + 3
        while not os.path.exists(os.path.join(downloads, "save.txt")):
            assert time.monotonic() < deadline, "the download did not come"
            await asyncio.sleep(0.05)
        assert "Speichern abgelehnt" in await page.evaluate(NOTES)
        assert "speichert wie immer" not in await page.evaluate(NOTES)
        at = await t.play(page, [("2 - Nein.", "2"), ("Druecke eine Taste", " "),
                                 ("Waehle deine Handlung.", "5"), ("Druecke eine Taste", " ")],
                          after=at)
        await t.shows(page, "Waehle deine Handlung.", after=at)
        t.ok(f"a full storage: \"9\" is reported as not saved ({took:.1f} s), the game goes"
             " on, and the download still hands it over")

        await page.send("Storage.overrideQuotaForOrigin", {"origin": origin})
        at = await t.play(page, [("Waehle deine Handlung.", "9")], after=at)
        await t.shows(page, SAVED, after=at)
        assert await t.stored(page) is not None
        await page.wait_for(f"{NOTE_COUNT} === 0", 5, what="the notes to go")
        t.ok("with room again \"9\" saves, and the notes on the storage and on the download go")
    finally:
        await browser.stop()


async def silent_storage(t, server, scratch):
    """indexedDB.open never answers: "0" ends within the bound, with the
    text before the wait shown meanwhile; the page says that the browser
    stores nothing, and "9" then says so at once."""
    browser, page = await fresh(scratch, SILENT_STORAGE, "index.html?speed=0&seed=4242",
                                server)
    try:
        await t.shows(page, "Wie moechtest du beginnen?")
        await page.type("0")
        await t.shows(page, "Gespeichertes Spiel wird fortgesetzt.", timeout=2)
        assert "Es ist kein Spielstand" not in await t.screen(page)
        await t.shows(page, "Es ist kein Spielstand vorhanden", timeout=STORAGE_BOUND + SLACK)
        await page.wait_for(f"{NOTES}.includes('lässt das Spiel nichts speichern')",
                            what="the note on the storage")
        assert "nicht gelesen" not in await page.evaluate(NOTES)
        # (A new game after a failed "0" keeps some of what it read, as in
        # the terminal; a new page starts clean.)
        await t.reload(page)
        at = await t.play(page, t.NEW_GAME + [("Waehle deine Handlung.", "9")])
        await timed(t, page, NOT_SAVED, at, STORAGE_BOUND + SLACK)
        assert "speichert wie immer" not in await page.evaluate(NOTES)
        at = await t.play(page, [("2 - Nein.", "2"), ("Druecke eine Taste", " ")], after=at)
        await t.shows(page, "Waehle deine Handlung.", after=at)
        t.ok("a storage that never answers: \"0\" ends within the bound, the text before the"
             " wait shows meanwhile, the page says that nothing is stored, and \"9\" agrees")
    finally:
        await browser.stop()


async def module_fails_once(t, server, scratch):
    """nerok.wasm cannot be had: the note and "Neues Spiel starten"; once it
    can, the button fetches and compiles it again."""
    browser, page = await fresh(scratch)
    failing = True
    await intercept(browser, page, "*nerok.wasm*",
                    lambda params: "fail" if failing else "continue")
    try:
        await page.go(server.url("index.html?speed=0"))
        await page.wait_for(f"{NOTES}.includes('konnte nicht geladen werden')",
                            what="the note on the failed load")
        await page.wait_for("!document.getElementById('game-over').hidden", what="the button")
        failing = False
        await page.evaluate("document.getElementById('restart').click()")
        await t.shows(page, "Wie moechtest du beginnen?")
        assert "konnte nicht geladen werden" not in await page.evaluate(NOTES)
        t.ok("a module that failed to load: \"Neues Spiel starten\" loads it afresh")
    finally:
        await browser.stop()


async def stalled_catalog(t, server, scratch):
    """?lang=en with the catalog's request held: the German game with a note
    within ten seconds."""
    browser, page = await fresh(scratch)
    await intercept(browser, page, "*nerok.en.mo*", lambda params: "hold")
    try:
        began = time.monotonic()
        await page.go(server.url("index.html?speed=0&lang=en"))
        await t.shows(page, "Wie moechtest du beginnen?", timeout=10)
        await page.wait_for(f"{NOTES}.includes('English texts could not be loaded')", 2,
                            what="the note on the catalog")
        took = time.monotonic() - began
        assert took < 10, took
        t.ok(f"a stalled catalog: the German game and a note after {took:.1f} s")
    finally:
        await browser.stop()


def energy_in(save_file):
    """The ship's energy in a save file (line 30)."""
    return int(save_file.split(b"\r\n")[29])


async def upload_over_offer(t, server, scratch):
    """A kept game is offered, and the player uploads a save: the offer and
    the kept game go, and "0" continues the upload."""
    browser, page = await fresh(scratch, url="index.html?speed=0&seed=4242", server=server)
    kept_file = "/nerok/save.txt.recovery"
    try:
        at = await t.play(page, t.NEW_GAME + [("Waehle deine Handlung.", "9"), ("2 - Nein.", "2"),
                                              ("Druecke eine Taste", " "),
                                              ("Waehle deine Handlung.", "3"),
                                              ("zu unseren Schilden transferieren? ", "100\r")])
        await t.shows(page, "Waehle deine Handlung.", after=at)
        deadline = time.monotonic() + 20
        while await t.stored(page, kept_file) is None:
            assert time.monotonic() < deadline, "the game was not kept"
            await asyncio.sleep(0.05)
        await t.reload(page)
        await page.wait_for(OFFER_SHOWN, what="the offer")
        upload = os.path.join(t.DATA, "terminal_save.txt")
        await t.choose_file(page, upload)
        await page.wait_for(f"{NOTES}.includes('übernommen')", what="the upload")
        assert not await page.evaluate(OFFER_SHOWN), "the offer stayed"
        assert await t.stored(page, kept_file) is None, "the kept game stayed"
        at = await t.play(page, [("Wie moechtest du beginnen?", "0"),
                                 ("Spielstand wurde erfolgreich geladen.", "")])
        await t.shows(page, "Waehle deine Handlung.", after=at)
        energy = energy_in(t.data("terminal_save.txt"))
        assert re.search(rf"Unsere Energie: +{energy}\b", (await t.screen(page))[at:]), energy
        t.ok("an upload while a kept game is offered drops the offer and the kept game; \"0\""
             " continues the upload")
    finally:
        await browser.stop()


async def no_web_locks(t, server, scratch):
    """Without Web Locks a second tab still waits for the first; the page
    runs under its Content-Security-Policy without a violation; the screen
    reader mode is found early; bright blue is drawn readable."""
    browser = await devtools.Browser(scratch, ["--accept-lang=de-DE,de"]).start()

    async def open_tab():
        page = await browser.new_page()
        await page.send("Page.addScriptToEvaluateOnNewDocument",
                        {"source": NO_LOCKS + WATCH_POLICY})
        await page.go(server.url("index.html?speed=0"))
        return page

    try:
        first = await open_tab()
        await t.shows(first, "Wie moechtest du beginnen?")
        assert await first.evaluate("navigator.locks === undefined")
        violations = await first.evaluate("nerokViolations")
        assert violations == [], violations
        # The title's bright blue, lightened where the game sets it on black.
        await first.evaluate("nerokTerminal.scrollToLine(0)")
        await first.wait_for(f"{CONTRAST}('WILLKOMMEN') !== null", what="the title in view")
        contrast = await first.evaluate(f"{CONTRAST}('WILLKOMMEN')")
        assert contrast >= 4.5, contrast
        await first.evaluate("nerokTerminal.scrollToBottom()")
        # The screen reader mode: named in the terminal's description, and
        # the control just before it, the page's first Tab stop.
        described = await first.evaluate(
            "document.getElementById(nerokTerminal.textarea.getAttribute('aria-describedby'))"
            ".textContent")
        assert "Bildschirmleser" in described, described
        await first.type("x")
        await first.wait_for("document.getElementById('key-bar').hidden", what="the key bar")
        await t.tab(first, shift=True)
        assert await first.evaluate("document.activeElement.id") == "reader"
        t.ok("the terminal's description names the screen reader mode, the control before"
             " it; bright blue on black is drawn at a contrast of 4.5 or more; no violation of"
             " the page's Content-Security-Policy")

        second = await open_tab()
        await second.wait_for(f"{NOTES}.includes('läuft schon in einem anderen Tab')",
                              what="the second tab's message")
        await asyncio.sleep(1.5)
        assert "WILLKOMMEN" not in await t.screen(second), "the second tab plays"
        await first.send("Page.navigate", {"url": "about:blank"})
        await t.shows(second, "Wie moechtest du beginnen?")
        t.ok("without Web Locks a second tab waits with a message until the first has left")
    finally:
        await browser.stop()

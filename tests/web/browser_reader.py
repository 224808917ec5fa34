"""Reader mode in a real browser, as a screen reader meets it: every change
of a live region that is not hidden from assistive technology is logged
from the page's first moment, and the terminal field's description is read
from the browser's accessibility tree. Called by browser_test.py, whose
helpers it takes as `t`. The log of one short game is kept beside the
screenshots (browser_reader_log.txt)."""

import asyncio
import os
import re

import devtools

# Set up before the page's own scripts: each text that reaches a live
# region which assistive technology is not kept from, as [ms, region, text].
# A region is an element with aria-live or a live role; an added node
# counts once, with all its text.
LIVE_LOG = r"""
window.nerokSpoken = [];
(() => {
  const LIVE = '[aria-live], [role=log], [role=status], [role=alert]';
  const hidden = (node) => {
    for (let e = node.nodeType === 1 ? node : node.parentElement; e; e = e.parentElement) {
      if (e.getAttribute('aria-hidden') === 'true' || e.hidden) return true;
      if (e.matches(LIVE) && e.getAttribute('aria-live') === 'off') return true;
    }
    return false;
  };
  const regionOf = (node) => {
    const e = node.nodeType === 1 ? node : node.parentElement;
    return e ? e.closest(LIVE) : null;
  };
  const name = (region) =>
    region.id || region.className || region.getAttribute('role') || region.tagName;
  const log = (node, text) => {
    const region = regionOf(node);
    if (!region || hidden(node) || !text.trim()) return;
    window.nerokSpoken.push([Math.round(performance.now()), name(region), text]);
  };
  // The text of a node as spoken: its paragraphs as lines.
  const spoken = (node) =>
    node.nodeType === 1 && node.children.length > 0
      ? Array.from(node.children, (c) => c.textContent).join('\n')
      : node.textContent;
  new MutationObserver((changes) => {
    for (const change of changes) {
      if (change.type === 'characterData') log(change.target, change.target.data);
      for (const node of change.addedNodes) log(node, spoken(node));
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
})();
"""

SPOKEN = "window.nerokSpoken"
TEXTAREA = "textarea.xterm-helper-textarea"
FIELD = "nerokTerminal.textarea.value"


async def spoken_since(page, count):
    return (await page.evaluate(SPOKEN))[count:]


async def heard(page, text, after=0, timeout=20):
    """Waits until an announcement after the first `after` ones holds the
    text; returns that announcement's text."""
    await page.wait_for(f"{SPOKEN}.slice({after}).some((e) => e[2].includes({text!r}))",
                        timeout, what=f"the announcement of {text!r}")
    for entry in await spoken_since(page, after):
        if text in entry[2]:
            return entry[2]
    raise AssertionError(text)


async def description(page):
    """The terminal field's description, as the accessibility tree has it."""
    document = await page.send("DOM.getDocument", {"depth": 0})
    found = await page.send("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                                  "selector": TEXTAREA})
    tree = await page.send("Accessibility.getPartialAXTree",
                           {"nodeId": found["nodeId"], "fetchRelatives": False})
    node = tree["nodes"][0]
    return node.get("description", {}).get("value", "")


async def wait_description(page, text):
    deadline = asyncio.get_running_loop().time() + 10
    while text not in (shown := await description(page)):
        assert asyncio.get_running_loop().time() < deadline, \
            f"the field's description {shown!r} lacks {text!r}"
        await asyncio.sleep(0.05)


def menu_lines(screen, first, last):
    """The lines with letters or digits of the last menu on the screen that
    runs from the line `first` to the line `last`."""
    lines = screen.split("\n")
    end = max(i for i, line in enumerate(lines) if line.startswith(last))
    start = max(i for i in range(end + 1) if lines[i].startswith(first))
    return [line.strip() for line in lines[start:end + 1] if re.search(r"\w", line)]


# The German words of a sum's signs between two numbers.
SIGNS = {"+": "plus", "-": "minus", "*": "mal"}


def said(line):
    """A line as reader mode speaks it: a sum's signs as words."""
    return re.sub(r"(\d) +([-+*]) +(?=\d)", lambda m: f"{m[1]} {SIGNS[m[2]]} ", line)


def assert_in_full(announcement, lines, what):
    for line in map(said, lines):
        assert line in announcement, f"{what}: {line!r} not announced in\n{announcement}"


def assert_speakable(entries):
    for _, region, text in entries:
        assert "Too much output" not in text and "Zu viel Text" not in text, text
        for line in text.split("\n"):
            assert not re.search(r">>>|--|░|\.\.\.\.", line), \
                f"drawn text announced in {region}: {line!r}"


async def press(page, key, code, number):
    base = {"key": key, "code": code, "windowsVirtualKeyCode": number,
            "nativeVirtualKeyCode": number}
    await page.send("Input.dispatchKeyEvent", dict(base, type="rawKeyDown"))
    await page.send("Input.dispatchKeyEvent", dict(base, type="keyUp"))


async def reader_mode(server, scratch, t):
    browser = await devtools.Browser(os.path.join(scratch, "reader"),
                                     ["--accept-lang=de-DE,de"]).start()
    try:
        page = await browser.new_page()
        await page.send("Page.addScriptToEvaluateOnNewDocument", {"source": LIVE_LOG})
        # At a third of the normal pace, so that the intro lasts a while.
        await page.go(server.url("index.html?speed=0.3333&seed=4242"))
        await page.wait_for("window.nerokTerminal !== undefined", what="the page")
        await switched_on_late(page, t)
        # From now on with reader mode on from the page's load.
        await t.go(page, server.url("index.html?speed=0&seed=4242"))
        await short_game(page, server, t)
        # A turn, kept by the browser as the game waits after it; then the
        # browser is killed.
        at = await t.play(page, [("Waehle deine Handlung.", "3"),
                                 ("zu unseren Schilden transferieren? ", "100\r")],
                          after=len(await t.screen(page)) - len("Waehle deine Handlung.") - 2)
        await t.shows(page, "Waehle deine Handlung.", after=at)
        deadline = asyncio.get_running_loop().time() + 20
        while await t.stored(page, t.KEPT_FILE) is None:
            assert asyncio.get_running_loop().time() < deadline, "the game was not kept"
            await asyncio.sleep(0.05)
        await browser.kill()
        browser = await devtools.Browser(os.path.join(scratch, "reader"),
                                         ["--accept-lang=de-DE,de"]).start()
        page = await browser.new_page()
        await page.send("Page.addScriptToEvaluateOnNewDocument", {"source": LIVE_LOG})
        await page.go(server.url("index.html?speed=0&seed=4242"))
        offer = await heard(page, "Ein unterbrochenes Spiel wurde aufbewahrt.")
        assert "Unterbrochenes Spiel fortsetzen" in offer and "Verwerfen" in offer, offer
        t.ok("the offer of a kept game is announced with its buttons")
    finally:
        await browser.stop()


async def switched_on_late(page, t):
    """Off, the field names the switch, the page's first Tab stop; turned
    on during the intro, the intro and the start menu are announced once
    the game waits."""
    await t.shows(page, "WILLKOMMEN")
    await wait_description(page, "Umschalt+Tab führt zum Schalter „Bildschirmleser“")
    assert await page.evaluate(SPOKEN) == [], "announced with reader mode off"
    # Shift+Tab from the game reaches the switch.
    assert await page.evaluate(t.TEXTAREA_FOCUSED)
    await t.tab(page, shift=True)
    assert await page.evaluate("document.activeElement.id") == "reader", \
        "Shift+Tab from the game does not reach the reader switch"
    await page.type(" ")
    await page.wait_for("document.getElementById('reader').checked", what="the switch")
    await page.wait_for(t.TEXTAREA_FOCUSED, what="the focus back in the game")
    assert "Wie moechtest du beginnen?" not in await t.screen(page), "the intro was over"
    intro = await heard(page, "Wie moechtest du beginnen?")
    assert "Willkommen zu Nerok" in intro, intro
    await wait_description(page, "Taste wählen: 1 bis 8, 0, t")
    # The switch is the page's first Tab stop: Shift+Tab from it leaves the
    # page, and Tab comes back to it.
    await t.tab(page, shift=True)
    await t.tab(page, shift=True)
    assert await page.evaluate("document.activeElement === document.body"), \
        "a control before the reader switch"
    await t.tab(page)
    assert await page.evaluate("document.activeElement.id") == "reader", \
        "the first Tab stop is not the reader switch"
    await t.tab(page)
    assert await page.evaluate(t.TEXTAREA_FOCUSED), "the game is not the next stop"
    assert_speakable(await page.evaluate(SPOKEN))
    t.ok("reader mode is the page's first Tab stop, named by the game's field while off;"
         " switched on during the intro, it announces the intro and the start menu")


async def short_game(page, server, t):
    await page.wait_for("document.getElementById('reader').checked", what="reader mode")
    # The widget's live region is there, kept from assistive technology,
    # and its warning in the page's language.
    assert await page.evaluate("document.querySelector('.xterm-accessibility .live-region')"
                               ".getAttribute('aria-hidden')") == "true"
    assert (await page.evaluate("nerokTerminal.constructor.strings.tooMuchOutput")
            ).startswith("Zu viel Text")

    # From the page's load to the start menu: one announcement.
    intro = await heard(page, "Wie moechtest du beginnen?")
    screen = await t.screen(page)
    start_menu = menu_lines(screen, "Besiege deine Feinde",
                            "Waehle, indem du die entsprechende Taste")
    assert_in_full(intro, start_menu, "the start menu")
    assert "Willkommen zu Nerok" in intro, intro
    assert "Druecke Alt+Enter" in intro, intro
    await wait_description(page, "Taste wählen: 1 bis 8, 0, t")
    t.ok("reader mode announces the intro as \"Willkommen zu Nerok\" and the start menu in full,"
         " and the field's description names the menu's keys")

    # A key the menu ignores, a capital letter, then F2.
    count = len(await page.evaluate(SPOKEN))
    await page.type("x")
    hint = await heard(page, "Diese Taste gilt hier nicht.", after=count)
    assert "1 bis 8, 0, t" in hint, hint
    await page.type("T")
    await heard(page, "Buchstaben klein tippen: t.", after=count)
    await press(page, "F2", "F2", 113)
    again = await heard(page, "Wie moechtest du beginnen?", after=count)
    assert_in_full(again, start_menu, "F2")
    assert "Wie moechtest du beginnen?" in await t.screen(page), "a key reached the game"
    assert await page.evaluate(FIELD) == "", "the field keeps ignored keys"
    t.ok("a key the menu ignores gets a hint, a capital letter the hint to type it small,"
         " and F2 repeats the start menu")

    # The name, typed with an Escape and a Backspace: the field holds what
    # the game's line holds.
    at = await t.play(page, [("Waehle, indem du", "1"), ("Eingabe: ", "Xy\x1b")])
    await page.wait_for(f"{FIELD} === ''", 5, what="the field emptied by Escape")
    await wait_description(page, "Antwort tippen, Enter bestätigt")
    await page.type("Kirx\x7f")
    row = "Wie ist dein Name?     Eingabe: Kir"
    await page.wait_for(f"{t.SCREEN}.split('\\n').some((line) => line.trimEnd() === {row!r})",
                        what=repr(row))
    assert await page.evaluate(FIELD) == "Kir", await page.evaluate(FIELD)
    await page.type("a\r")
    await t.shows(page, "Du taufst dein Schiff: ", after=at)
    assert await page.evaluate(FIELD) == ""
    t.ok("the hidden field holds the typed line as the game has it, and nothing the game took")

    count = len(await page.evaluate(SPOKEN))
    at = await t.play(page, [("Du taufst dein Schiff: ", "Aurora\r"), ("2 - Nein.", "2"),
                             ("Du nennst ihn ", "Kai\r")], after=at)
    status = await heard(page, "Druecke eine Taste um fortzufahren.", after=count)
    await t.shows(page, "Druecke eine Taste", after=at)
    assert_in_full(status, menu_lines(await t.screen(page), "Anzahl der Schiffe",
                                      "Druecke eine Taste"), "the ship's status")
    await wait_description(page, "Beliebige Taste drücken")
    count = len(await page.evaluate(SPOKEN))
    at = await t.play(page, [("Druecke eine Taste", " ")], after=at)
    menu = await heard(page, "Waehle deine Handlung.", after=count)
    await t.shows(page, "Waehle deine Handlung.", after=at)
    command_menu = menu_lines(await t.screen(page), "Kai: Erwarte Befehle.",
                              "Waehle deine Handlung.")
    assert_in_full(menu, command_menu, "the command menu")
    await wait_description(page, "Taste wählen: ")
    first_part = await page.evaluate(SPOKEN)
    t.ok("the ship's status with \"Druecke eine Taste\" and the command menu are announced in"
         " full")

    # A jump, to the coordinates the game shows.
    count = len(first_part)
    at = await t.play(page, [("Waehle deine Handlung.", "1")], after=at)
    await t.shows(page, "Bitte Koordinatenwert eingeben: ", after=at)
    shown = re.search(r"Zielkoordinaten: *([-+*0-9 ]+)\n", (await t.screen(page))[at:])
    asked = await heard(page, "Bitte Koordinatenwert eingeben:", after=count)
    # The sum with its signs in words.
    assert said(shown.group(1).strip()) in asked, asked
    count = len(await page.evaluate(SPOKEN))
    at = await t.play(page, [("Bitte Koordinatenwert eingeben: ",
                              str(eval(shown.group(1))) + "\r")], after=at)
    menu = await heard(page, "Waehle deine Handlung.", after=count)
    await t.shows(page, "Waehle deine Handlung.", after=at)
    assert "Sprung erfolgreich." in menu, menu
    assert_in_full(menu, menu_lines(await t.screen(page), "Kai: Erwarte Befehle.",
                                    "Waehle deine Handlung."), "the command menu after a jump")
    t.ok("the command menu after a jump is announced in full")

    # Saved and quit: the end, and the button that starts a new game.
    count = len(await page.evaluate(SPOKEN))
    at = await t.play(page, [("Waehle deine Handlung.", "9"), ("2 - Nein.", "1")], after=at)
    end = await heard(page, "Das Spiel ist zu Ende.", after=count)
    assert "Neues Spiel starten" in end, end
    await page.wait_for("document.activeElement.id === 'restart'", 5, what="the button's focus")
    await page.screenshot(os.path.join(t.OUT, "browser_reader.png"))
    t.ok("the end announces \"Das Spiel ist zu Ende.\" and \"Neues Spiel starten\", which has"
         " the focus")

    # The saved game, loaded from the start menu of a new game.
    count = len(await page.evaluate(SPOKEN))
    await page.type("\r")
    await heard(page, "Wie moechtest du beginnen?", after=count)
    count = len(await page.evaluate(SPOKEN))
    await page.type("0")
    loaded = await heard(page, "Waehle deine Handlung.", after=count)
    assert "Spielstand wurde erfolgreich geladen." in loaded, loaded
    assert_in_full(loaded, menu_lines(await t.screen(page), "Kai: Erwarte Befehle.",
                                      "Waehle deine Handlung."), "the command menu after a load")
    t.ok("the command menu after a load is announced in full")

    entries = await page.evaluate(SPOKEN)
    assert_speakable(entries)
    with open(os.path.join(t.OUT, "browser_reader_log.txt"), "w") as f:
        for ms, region, text in entries:
            f.write(f"[{ms / 1000:7.2f} s, {region}]\n{text}\n\n")
    t.ok("no banner, bar or dots and no \"Too much output\" are announced; the log is kept in"
         " the build folder")

    violations = await t.accessibility(page, t.OUT)
    assert not violations, violations
    t.ok("axe-core finds no serious or critical fault with reader mode on")

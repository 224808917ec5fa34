"""The page's recording of the game, for a bug report: downloaded with
"Aufzeichnung herunterladen" during a game, after its end and from the note
of a failed game, and replayed with the terminal binary (`nerok --replay`),
whose last lines must be the page's last lines. Called by browser_test.py,
which hands over itself (`t`) for its helpers."""

import asyncio
import os
import shutil
import subprocess
import time

import devtools

# The lines compared at the end of the page and of the replay.
LAST_LINES = 10

# A new game in English, as browser_test.NEW_GAME plays it in German.
NEW_GAME_EN = [
    ("Choose by pressing", "1"),
    ("What is your name? ", "Kira\r"),
    ("You name your ship: ", "Aurora\r"),
    ("2 - No.", "2"),
    ("You call it ", "Kai\r"),
    ("Press any key", " "),
    ("Choose your action.", "5"),
    ("Press any key", " "),
]


def last_lines(text, count=LAST_LINES):
    lines = [line.rstrip() for line in text.split("\n")]
    return [line for line in lines if line][-count:]


class Downloads:
    """Each download into a folder of its own, so that no name clashes."""

    def __init__(self, browser, scratch, out):
        self.browser = browser
        self.scratch = scratch
        self.out = out
        self.count = 0

    async def take(self, page, click, name):
        """The file the click downloads, also kept in the build folder as
        browser_recording_<name>.rec."""
        self.count += 1
        folder = os.path.join(self.scratch, f"downloads-{self.count}")
        os.makedirs(folder)
        await self.browser.send("Browser.setDownloadBehavior",
                                {"behavior": "allow", "downloadPath": folder,
                                 "eventsEnabled": True})
        done = sum(1 for e in self.browser.events if e["method"] == "Browser.downloadProgress"
                   and e["params"].get("state") == "completed")
        await page.evaluate(click)
        deadline = time.monotonic() + 20
        while sum(1 for e in self.browser.events if e["method"] == "Browser.downloadProgress"
                  and e["params"].get("state") == "completed") == done:
            assert time.monotonic() < deadline, "the download did not finish"
            await asyncio.sleep(0.05)
        path = os.path.join(folder, "nerok.rec")
        assert os.path.exists(path), os.listdir(folder)
        shutil.copy(path, os.path.join(self.out, f"browser_recording_{name}.rec"))
        return path


def replay(binary, recording, settings=None):
    """The binary's replay of the recording at no pace, standard input not a
    terminal, with no language set unless settings set one."""
    env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "NEROK_PAUSE_SCALE": "0"}
    env.update(settings or {})
    run = subprocess.run([binary, "--replay", recording], env=env, stdin=subprocess.DEVNULL,
                         capture_output=True, timeout=60)
    return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8")


async def same_screen(t, page, binary, recording, settings=None, status=0):
    """The replay ends on the page's last lines; returns its output."""
    code, out, err = replay(binary, recording, settings)
    assert code == status, f"exit status {code}: {err}"
    shown = last_lines(await t.screen(page))
    replayed = last_lines(out)
    assert replayed == shown, f"the page ends:\n{shown}\nthe replay ends:\n{replayed}\n{err}"
    return out, err


async def run(t, server, scratch, binary):
    if not binary or not os.access(binary, os.X_OK):
        print("# the recording's replay not tried: no terminal binary given", flush=True)
        return
    folder = os.path.join(scratch, "recording")
    browser = await devtools.Browser(folder, ["--accept-lang=de-DE,de"]).start()
    downloads = Downloads(browser, folder, t.OUT)
    download = "document.getElementById('recording').click()"
    try:
        page = await browser.new_page(server.url("index.html?speed=0&seed=4242"))
        await page.wait_for("window.nerokTerminal !== undefined", what="the page")
        await t.shows(page, "Wie moechtest du beginnen?")
        assert await page.evaluate("document.getElementById('recording').textContent") == \
            "Aufzeichnung herunterladen"

        # A new game, a few turns and a save, downloaded at the command menu.
        at = await t.play(page, t.NEW_GAME + [
            ("Waehle deine Handlung.", "3"), ("zu unseren Schilden transferieren? ", "100\r"),
            ("Waehle deine Handlung.", "9"), ("2 - Nein.", "2"), ("Druecke eine Taste", " ")])
        await t.shows(page, "Waehle deine Handlung.", after=at)
        recording = await downloads.take(page, download, "new_game")
        with open(recording) as f:
            text = f.read()
        assert text.startswith("nerok-recording 4\nseed 4242\nlanguage de\n"), text[:200]
        assert " save ok\n" in text, text
        out, err = await same_screen(t, page, binary, recording, {"LANGUAGE": "en"})
        assert "Du taufst dein Schiff: Aurora" in out, out
        assert "Spiel wurde gespeichert." in out, out
        assert "the recording ends here" in err, err
        t.ok("a game's recording downloaded from the page replays in the terminal to the page's"
             " last lines, in German under LANGUAGE=en too")

        # The saved game continued with "0" after a reload: the recording
        # holds the save it loaded, and the replay needs no save file.
        await t.reload(page)
        await t.shows(page, "Wie moechtest du beginnen?")
        await page.wait_for("!document.getElementById('download').ariaDisabled",
                            what="the storage")
        at = await t.play(page, [("Waehle, indem du", "0")])
        await t.shows(page, "Spielstand wurde erfolgreich geladen.", after=at)
        at = await t.play(page, [("Waehle deine Handlung.", "5"), ("Druecke eine Taste", " ")],
                          after=at)
        await t.shows(page, "Waehle deine Handlung.", after=at)
        recording = await downloads.take(page, download, "continued_game")
        with open(recording) as f:
            text = f.read()
        assert " load " in text, text
        out, _ = await same_screen(t, page, binary, recording)
        assert "Spielstand wurde erfolgreich geladen." in out, out
        t.ok("the recording of a game continued with \"0\" holds its save and replays to the"
             " page's last lines")

        # A game that fails offers its recording with the note that says so.
        await page.evaluate("(() => { const write = nerokTerminal.write;"
                            " nerokTerminal.write = () => { nerokTerminal.write = write;"
                            " throw new Error('zerbrochen'); }; })()")
        await page.type("5")
        await page.wait_for(f"{t.NOTES}.includes('Fehlerbericht')", what="the offer", timeout=5)
        recording = await downloads.take(page, "document.querySelector('#notes .report button')"
                                               ".click()", "failed_game")
        code, out, err = replay(binary, recording)
        assert code == 0 and "Schiffsstatus" in out, (code, err)
        t.ok("a game that fails offers its recording for a report, and it replays")

        # In English, up to the end of the game, downloaded after it.
        await t.go(page, server.url("index.html?speed=0&seed=77&lang=en"))
        await t.shows(page, "How do you want to begin?")
        assert await page.evaluate("document.getElementById('recording').textContent") == \
            "Download recording"
        at = await t.play(page, NEW_GAME_EN + [("Choose your action.", "8"), ("2 - No.", "1")])
        await t.shows(page, "You have quit the game.", after=at)
        await page.wait_for("!document.getElementById('game-over').hidden", what="the end")
        recording = await downloads.take(page, download, "english_game")
        with open(recording) as f:
            text = f.read()
        assert text.startswith("nerok-recording 4\nseed 77\nlanguage en\ncatalog "), text[:200]
        for settings in ({}, {"LANGUAGE": "de"}):
            out, err = await same_screen(t, page, binary, recording, settings)
            assert "You have quit the game." in out, out
            assert err == "", err
        t.ok("a game played in English replays in English after its end, with no language set"
             " and with LANGUAGE=de")
    finally:
        await browser.stop()

// Drives the web edition's module under node, as the page does: text out,
// keys in on a timer, the saved game in the module's file system.
//   node tests/web/node_test.mjs <site folder> <source folder>

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

const [site, source] = process.argv.slice(2).map((folder) => path.resolve(folder));
const require = createRequire(import.meta.url);
const createNerok = require(path.join(site, 'nerok.js'));
const wasmBinary = readFileSync(path.join(site, 'nerok.wasm'));
const englishCatalog = readFileSync(path.join(site, 'nerok.en.mo'));
const data = (file) => readFileSync(path.join(source, 'tests', 'data', file));
// The page's input queue, its rule for tapped lines, its bridge to the
// module and the way it runs a game, as the page uses them.
const page = (file) => import(pathToFileURL(path.join(source, 'web', 'page', file)).href);
const { InputQueue, tappableLines } = await page('input.js');
const { createBridge } = await page('bridge.js');
const { runModule } = await page('game_run.js');
// The page's offer of a kept game, with stand-ins for its elements.
const { KeptGame } = await page('kept_game.js');
const { continues } = await page('saves.js');
const { NOTES, READER } = await page('page_texts.js');
// What reader mode speaks of the game's lines.
const { speechLines, keysText, wantedText } = await page('speech.js');

// Each instance of the module listens on the process for errors; the tests
// start more of them than node's usual ten listeners.
process.setMaxListeners(40);

const SAVED = 'Spiel wurde gespeichert.';
const LOADED = 'Spielstand wurde erfolgreich geladen.';
const COMMAND_MENU = 'Waehle deine Handlung.';
const withoutColours = (text) => text.replace(/\x1b\[[0-9;]*m/g, '');
// Where the game's answer to a key it has taken begins.
const KEY_TAKEN = '\x1b]7301;taken\x07';

// One run of the module with a page of its own: the page's bridge, with
// stand-ins for the parts of the page that need a browser (the widget, the
// browser's storage, the catalog's download, the notes).
class Session {
  // `bridge`: calls of the page replaced, to try the module with a page
  // that fails. keptFile: a kept game in the folder when it opens, newer
  // than saveFile unless keptNewer is false; offer(session): the page's
  // KeptGame for it.
  constructor({ parameters = {}, saveFile = null, openMs = 0, persist = () => true,
                persistMs = 0, catalog = null, bridge = {}, keptFile = null, keptNewer = true,
                offer = null } = {}) {
    this.output = '';
    this.marked = ''; // the output with the marks of keys taken
    this.shown = []; // [ms since start, text]
    this.notes = []; // the page's notes, as their texts
    this.stored = null; // the save file as last put into storage
    this.savedBeforeStored = false;
    this.input = new InputQueue();
    this.input.start();
    this.waiting = false; // the game waits for a key and none is typed
    this.idleWaiters = [];
    this.input.onWanted((wanted) => {
      if (wanted === null) return;
      this.waiting = true;
      for (const idle of this.idleWaiters.splice(0)) idle();
    });
    this.underWay = []; // each time the game says whether a game is under way
    this.title = []; // the title's width while it is shown, 0 once it has gone
    this.savePath = null;
    this.recording = ''; // the game's recording as the module hands it over
    // What the game did, in order: ['wait', kind, at the command menu] for
    // each wait, ['kept', what, the kept game's file or null] for each word
    // on the kept game.
    this.events = [];
    this.offer = offer ? offer(this) : null;
    const decoder = new TextDecoder();
    const started = performance.now();
    let module = null;
    // Each argument is one input: a key press, or a paste.
    this.type = (...inputs) => {
      this.waiting = false;
      for (const input of inputs) this.input.push(input);
    };
    const terminal = {
      write: (bytes) => {
        const marked = withoutColours(decoder.decode(bytes, { stream: true }));
        this.marked += marked;
        const text = marked.replaceAll(KEY_TAKEN, '');
        this.output += text;
        this.shown.push([performance.now() - started, text]);
        if (text.includes(SAVED) && this.stored === null) this.savedBeforeStored = true;
      },
      cols: () => 80,
    };
    // An English game when the session has a catalog, as the page fetches one.
    const language = {
      openCatalog: async (module, catalogPath) => {
        if (!catalog) return false;
        await new Promise((wake) => setTimeout(wake, 20));
        module.FS.mkdirTree(path.dirname(catalogPath));
        module.FS.writeFile(catalogPath, catalog);
        return true;
      },
    };
    const saves = {
      open: async (module, folder, file, keptName) => {
        await new Promise((wake) => setTimeout(wake, openMs));
        module.FS.mkdir(folder);
        this.savePath = `${folder}/${file}`;
        this.keptPath = `${folder}/${keptName}`;
        if (saveFile) module.FS.writeFile(this.savePath, saveFile);
        if (keptFile) {
          module.FS.writeFile(this.keptPath, keptFile);
          const [save, kept] = keptNewer ? [1000, 2000] : [2000, 1000];
          if (saveFile) module.FS.utime(this.savePath, save, save);
          module.FS.utime(this.keptPath, kept, kept);
        }
        return true;
      },
      persist: async (module) => {
        await new Promise((wake) => setTimeout(wake, persistMs));
        if (!persist()) return false;
        this.stored = Buffer.from(module.FS.readFile(this.savePath));
        return true;
      },
      takeUploads: (taken) => this.underWay.push(!taken),
    };
    const keptGame = {
      look: (...args) => this.offer?.look(...args),
      changed: (module, what) => {
        const file = module.FS.analyzePath(this.keptPath).exists
          ? Buffer.from(module.FS.readFile(this.keptPath)) : null;
        this.events.push(['kept', what, file]);
        this.offer?.changed(module, what);
      },
    };
    module = { wasmBinary, print: () => {}, printErr: () => {} };
    module.nerokIo = createBridge(module, {
      terminal,
      fitTitle: (shown, columns) => this.title.push(shown ? columns : 0),
      input: this.input,
      pace: { forGame: () => parameters.speed ?? null, refused: () => {} },
      parameters: new URLSearchParams(parameters),
      language,
      gameLanguage: catalog ? 'en' : 'de',
      saves,
      keptGame,
      notes: { show: (name, text) => this.notes.push(text), clear: () => {} },
      texts: () => NOTES[catalog ? 'en' : 'de'],
      onWaiting: (wanted) => {
        this.events.push(['wait', wanted.kind, this.output.trimEnd().endsWith(COMMAND_MENU)]);
      },
      record: (text) => {
        this.recording += text;
      },
    });
    Object.assign(module.nerokIo, bridge);
    this.module = module;
    // The exit status once the game has ended; rejected when it failed.
    this.ended = runModule(createNerok, module);
  }

  // Resolves once the game waits for a key with none typed.
  idle() {
    if (this.waiting) return Promise.resolve();
    return new Promise((resolve) => this.idleWaiters.push(resolve));
  }

  // Waits until the game waits for a key, then types after a moment: one
  // key press per character.
  async typeWhenIdle(keys, ms = 5) {
    await this.idle();
    await new Promise((wake) => setTimeout(wake, ms));
    this.type(...keys);
  }

  // The lines shown so far.
  lines() {
    return this.output.split('\n');
  }

  // The keys of the lines that respond to a tap now, as the page finds
  // them: the lines printed since the game last took a key.
  tappable() {
    const at = this.marked.lastIndexOf(KEY_TAKEN);
    let lines = this.marked.slice(at < 0 ? 0 : at + KEY_TAKEN.length).split('\n');
    // A mark within a line: the rest of that line was there before.
    if (at > 0 && this.marked[at - 1] !== '\n') lines = lines.slice(1);
    return [...tappableLines(lines, 0, this.input.wanted).values()];
  }

  // Sets the pace through the module's own setting, as the page's speed
  // control does; true when it was taken.
  setPace(text) {
    const bytes = new TextEncoder().encode(text + '\0');
    const pointer = this.module._malloc(bytes.length);
    this.module.HEAPU8.set(bytes, pointer);
    const taken = this.module._nerok_set_pace(pointer) === 1;
    this.module._free(pointer);
    return taken;
  }
}

// Waits until the session has shown the text.
function shown(session, text) {
  return new Promise((wake) => {
    const look = setInterval(() => {
      if (session.output.includes(text)) {
        clearInterval(look);
        wake();
      }
    }, 10);
  });
}

// The keys of tests/data/short_game.rec, one entry per wait of the game,
// from the start menu up to the command menu: captain Kira (typed with a
// Backspace), ship Aurora, no turret, officer Kai.
const NEW_GAME = ['1', 'Kirx\x7fa\r', 'Aurora\r', '2', 'Kai\r', ' ', '5', ' '];

async function playKeys(session, keys) {
  for (const key of keys) await session.typeWhenIdle(key);
  await session.idle();
}

test('a new game shows the terminal game\'s texts and draws', async () => {
  // The terminal game's output for the same seed and keys (nerok --replay
  // tests/data/short_game.rec), which ends where its keys end.
  const expected = data('short_game.txt').toString('utf8');
  const session = new Session({ parameters: { seed: '4242', speed: '0' } });
  await playKeys(session, NEW_GAME);
  assert.equal(session.output, expected);
  assert.deepEqual(session.notes, []);
  // The title's width, from the module, for the page to fit; gone with the
  // first answer.
  assert.deepEqual(session.title, [74, 0]);
});

test('an English game shows the terminal game\'s English texts and draws', async () => {
  // The terminal game's English output for the same seed and keys, written
  // after a change to the catalog with
  //   LANGUAGE=en LANG=C.UTF-8 NEROK_PAUSE_SCALE=0 build/nerok \
  //     --replay tests/data/short_game.rec > tests/data/short_game.en.txt
  const expected = data('short_game.en.txt').toString('utf8');
  const session = new Session({ parameters: { seed: '4242', speed: '0' },
                                catalog: englishCatalog });
  await playKeys(session, NEW_GAME);
  assert.deepEqual(session.notes, []);
  assert.equal(session.output, expected);
});

test('reader mode speaks the lines with words, and a banner as its word', () => {
  // The transcripts' lines up to the start menu and from the officer's name
  // to the ship's status (which a bar of "░" separates).
  const lines = (file, from, to) => {
    const all = data(file).toString('utf8').split('\n');
    const start = all.findIndex((line) => line.startsWith(from));
    return all.slice(start, all.findIndex((line, i) => i > start && line.startsWith(to)) + 1);
  };
  const cases = [
    [lines('short_game.txt', 'WILLKOMMEN', 'Druecke Alt+Enter'),
     ['Willkommen zu Nerok', 'Druecke Alt+Enter, um in den Vollbild-Modus zu wechseln.']],
    [lines('short_game.en.txt', 'WELCOME', 'Press Alt+Enter'),
     ['Welcome to Nerok', 'Press Alt+Enter to switch to full screen.']],
    [lines('short_game.txt', 'Dein Bordcomputer', 'Anzahl der Schiffe'),
     ['Dein Bordcomputer ist dein einziger Begleiter. Du nennst ihn Kai',
      'Anzahl der Schiffe in unserer Flotte:  1']],
    // Capitals with no banner after them, a banner of no letters, dots.
    [['ACHTUNG', '', '  ', '>>>>>>>>>>>>>>>>', '. . . .', '..........', 'Energie:  1000'],
     ['ACHTUNG', 'Energie:  1000']],
    [['>--WWW------WWW--III--NNN-----NNN-->', '>----WWWWWWW-----I----NNN-----N---->',
      'Du hast es geschafft.'], ['Win', 'Du hast es geschafft.']],
  ];
  for (const [shown, spoken] of cases) assert.deepEqual(speechLines(shown), spoken);
  // A sum's signs as words; a menu's " - " and a lone sign stay.
  assert.deepEqual(
    speechLines(['Zielkoordinaten:  5 + 852 - 83 * 1', '1 - Ja.', 'Zielgenauigkeit:  20 +  64',
                 'Schaden: -5'], READER.de.signs),
    ['Zielkoordinaten:  5 plus 852 minus 83 mal 1', '1 - Ja.', 'Zielgenauigkeit:  20 plus 64',
     'Schaden: -5']);

  const de = READER.de;
  for (const [wanted, text] of [
    [{ kind: 'choice', keys: ['1', '2', '3', '4', '5', '6', '7', '8', '0', 't'] },
     'Taste wählen: 1 bis 8, 0, t'],
    [{ kind: 'choice', keys: ['k', '1', '2', '3', '4', '5', '7', '8', '9', '0'] },
     'Taste wählen: k, 1 bis 5, 7 bis 9, 0'],
    [{ kind: 'choice', keys: ['1', '2'] }, 'Taste wählen: 1, 2'],
    [{ kind: 'line', keys: [] }, 'Antwort tippen, Enter bestätigt'],
    [{ kind: 'key', keys: [] }, 'Beliebige Taste drücken'],
  ]) {
    assert.equal(wantedText(wanted, de), text);
  }
  assert.equal(keysText(['1', '2', '3'], READER.en.through), '1 to 3');
});

test('a catalog that cannot be read leaves the game German', async () => {
  const session = new Session({ parameters: { seed: '4242', speed: '0' },
                                catalog: englishCatalog.subarray(0, 100) });
  await playKeys(session, NEW_GAME.slice(0, 1));
  assert.deepEqual(session.notes, [NOTES.en.noEnglish]);
  assert.ok(session.output.includes('Wie ist dein Name?'));
});

test('a key cuts a pause short, and only that pause', async () => {
  const session = new Session({ parameters: { speed: '1' } });
  setTimeout(() => session.type('x'), 100);
  const shownAt = (text) => session.shown.find(([, shown]) => shown.includes(text))?.[0];
  await new Promise((wake) => {
    const look = setInterval(() => {
      if (shownAt('ZU') !== undefined) {
        clearInterval(look);
        wake();
      }
    }, 20);
  });
  // The intro's first pause lasts a second; the key at 100 ms ends it at
  // the next 50 ms step. The pause after it runs its full second.
  assert.ok(shownAt('WILLKOMMEN') < 600, `WILLKOMMEN at ${shownAt('WILLKOMMEN')} ms`);
  assert.ok(shownAt('ZU') - shownAt('WILLKOMMEN') >= 950, 'the second pause was cut too');
});

test('the line editor takes Backspace and Escape', async () => {
  const session = new Session({ parameters: { seed: '4242', speed: '0' } });
  await session.typeWhenIdle('1');
  await session.typeWhenIdle('Xy\x1bKix\x7fra\r');
  await session.idle();
  const prompt = 'Wie ist dein Name?     Eingabe: ';
  // Echoed as typed, each erased character blanked over.
  assert.ok(session.output.includes(prompt + 'Xy\b \b\b \bKix\b \bra\n'), session.output);
  await playKeys(session, ['Aurora\r', '2', 'Kai\r', ' ', '5', ' ', '9']);
  // Line 25 of the save file is the captain's name.
  assert.equal(session.stored.toString('latin1').split('\r\n')[24], '"Kira"');
});

test('a save is confirmed only once stored, and a fresh module continues it', async () => {
  const first = new Session({ parameters: { seed: '4242', speed: '0' }, persistMs: 200 });
  await playKeys(first, [...NEW_GAME, '9']);
  assert.ok(first.output.includes(SAVED));
  assert.equal(first.savedBeforeStored, false, 'confirmed before the save was stored');
  // The same file as the terminal game writes for these keys and seed.
  assert.deepEqual(first.stored, data('browser_save.txt'));
  await first.typeWhenIdle('1');
  assert.equal(await first.ended, 0);
  assert.ok(first.output.includes('Du hast das Spiel beendet.'));

  // The browser's storage answers late: "0" comes before it has.
  const second = new Session({ parameters: { speed: '0' }, saveFile: first.stored, openMs: 300 });
  await playKeys(second, ['0']);
  assert.ok(second.output.includes(LOADED));
  assert.ok(second.output.trimEnd().endsWith(COMMAND_MENU), second.output.slice(-200));
  await playKeys(second, ['9']);
  assert.deepEqual(second.stored, first.stored, 'the continued game holds the same values');
});

test('a save the terminal game wrote continues in the module', async () => {
  const saveFile = data('terminal_save.txt');
  const session = new Session({ parameters: { speed: '0' }, saveFile });
  await playKeys(session, ['0']);
  assert.ok(session.output.includes(LOADED));
  assert.ok(session.output.trimEnd().endsWith(COMMAND_MENU));
  await playKeys(session, ['9']);
  assert.deepEqual(session.stored, saveFile);
});

// The page's recording, for a bug report: the format of the terminal's
// NEROK_RECORD file, with the language, every key, and every load and save
// with the saved game's bytes (tests/web/browser_recording.py replays it).
test('the module hands over its recording: the head, the keys, each load and save', async () => {
  const first = new Session({ parameters: { seed: '4242', speed: '0' } });
  await playKeys(first, [...NEW_GAME, '9']);
  assert.ok(first.recording.startsWith('nerok-recording 4\nseed 4242\nlanguage de\n'),
            first.recording.slice(0, 200));
  const keys = first.recording.split('\n').filter((line) => /^\d+ [a-z]+ \d+ \S+$/.test(line));
  assert.deepEqual(keys.map((line) => line.split(' ')[3]),
                   ['1', 'K', 'i', 'r', 'x', '<Backspace>', 'a', '<Enter>', 'A', 'u', 'r', 'o', 'r', 'a', '<Enter>',
                    '2', 'K', 'a', 'i', '<Enter>', '<Space>', '5', '<Space>', '9']);
  assert.match(first.recording, /\n\d+ save ok\n$/);

  const second = new Session({ parameters: { seed: '7', speed: '0' }, saveFile: first.stored,
                               catalog: englishCatalog });
  await playKeys(second, ['0']);
  assert.match(second.recording, /^nerok-recording 4\nseed 7\nlanguage en\ncatalog [0-9a-f]{16}\n/);
  const hex = Buffer.from(first.stored).toString('hex');
  assert.ok(second.recording.includes(` load ${first.stored.length} ${hex}\n`),
            second.recording);
});

test('a save that cannot be stored is reported as failed', async () => {
  const session = new Session({ parameters: { seed: '4242', speed: '0' }, persist: () => false });
  await playKeys(session, [...NEW_GAME, '9']);
  assert.ok(session.output.includes('Das Spiel konnte nicht gespeichert werden.'));
  assert.ok(!session.output.includes(SAVED));
});

test('wrong values in the address are noted and ignored', async () => {
  const session = new Session({ parameters: { seed: '12x', speed: '2000' } });
  // The notes come before the game shows anything; the intro then runs at
  // the normal pace.
  await new Promise((wake) => {
    const look = setInterval(() => {
      if (session.output.includes('WILLKOMMEN')) {
        clearInterval(look);
        wake();
      }
    }, 20);
  });
  // The ranges are the game's own.
  const { ignored, expected } = NOTES.de;
  assert.deepEqual(session.notes, [
    ignored('speed', '2000', expected.speed({ lowest: '0', highest: '1000' })),
    ignored('seed', '12x', expected.seed({ lowest: '0', highest: '18446744073709551615' })),
  ]);
});

test('a tap answers only the menu that waits, with the key the game takes', async () => {
  const session = new Session({ parameters: { seed: '4242', speed: '0' } });
  // Each step: what the game waits for, the keys of the lines that respond
  // to a tap then, and what the player does (the tap on the first of
  // them, or keys typed).
  const steps = [
    ['choice', ['1', '2', '3', '4', '5', '6', '7', '8', '0', 't'], 'tap'],
    ['line', [], 'Kira\r'],
    ['line', [], 'Aurora\r'],
    // The start menu above no longer answers.
    ['choice', ['1', '2'], '2'],
    ['line', [], 'Kai\r'],
    ['key', [], ' '],
    ['choice', ['k', '1', '2', '3', '4', '5', '7', '8', '9', '0'], 'tap'],
  ];
  for (const [kind, keys, then] of steps) {
    await session.idle();
    assert.equal(session.input.wanted.kind, kind, session.output.slice(-300));
    assert.deepEqual(session.tappable(), keys, session.output.slice(-300));
    if (kind === 'choice') {
      // A key that is no choice leaves the menu's lines as they are.
      await session.typeWhenIdle('x');
      await session.idle();
      assert.deepEqual(session.tappable(), keys);
    }
    await session.typeWhenIdle(then === 'tap' ? session.tappable()[0] : then);
  }
  // The tap on "K - Kommunikation starten." sent "k": nobody is there to talk to.
  await session.idle();
  assert.ok(session.output.includes(COMMAND_MENU + '\n\n\nHier ist niemand.'),
            session.output.slice(-600));
});

test('a menu line broken to the screen\'s width answers on each of its rows', () => {
  // The command menu at 36 columns, as the game breaks it.
  const lines = [
    'Waehle deine Handlung.',
    '',
    '4 - Schiff reparieren. (Benoetigt 1%',
    'der Energie)',
    '5 - Schiffsstatus anzeigen. (Dauert)',
    '7 - Erklaere mir bitte die',
    'Funktionsweise der Schiffssysteme,',
    'Kai.',
    '8 - Selbstzerstoerung einleiten.',
    '',
    'Unsere Energie:  1000',
  ];
  const wanted = { kind: 'choice', keys: ['4', '5', '7', '8'] };
  assert.deepEqual([...tappableLines(lines, 0, wanted, 36)],
                   [[2, '4'], [3, '4'], [4, '5'], [5, '7'], [6, '7'], [7, '7'], [8, '8']]);
  // Only from the first line since the last key taken; not for a line.
  assert.deepEqual([...tappableLines(lines, 4, wanted, 36).keys()], [4, 5, 6, 7, 8]);
  assert.deepEqual([...tappableLines(lines, 0, { kind: 'line', keys: [] }, 36)], []);
});

test('the pace set on the page counts from the next pause on', async () => {
  const session = new Session({ parameters: { speed: '1' } });
  await shown(session, 'WILLKOMMEN');
  const changed = performance.now();
  for (const refused of ['2000', '-1', 'schnell', '']) {
    assert.equal(session.setPace(refused), false, refused);
  }
  assert.equal(session.setPace('0'), true);
  await shown(session, 'ZU');
  // The pause under way ran its full second; the intro's other pauses, some
  // seconds at the normal pace, none at all.
  assert.ok(performance.now() - changed >= 850, 'the pause under way was cut');
  const zu = performance.now();
  await shown(session, 'Wie moechtest du beginnen?');
  assert.ok(performance.now() - zu < 500, `the start menu after ${performance.now() - zu} ms`);
});

test('the line editor erases each character over the columns the widget drew', async () => {
  // The page's widget with its Unicode 11 widths, from the site, shows what
  // the module wrote and a "|" where the cursor is; the rows from the name
  // prompt on are read back.
  const load = (file) => import(pathToFileURL(path.join(site, 'xterm', file)).href);
  const { Terminal } = await load('xterm.mjs');
  const { Unicode11Addon } = await load('addon-unicode11.mjs');
  const prompt = 'Wie ist dein Name?     Eingabe: ';
  const drawn = (output) => new Promise((resolve) => {
    const terminal = new Terminal({ cols: 80, rows: 24, scrollback: 1000, convertEol: true,
                                    allowProposedApi: true });
    terminal.loadAddon(new Unicode11Addon());
    terminal.unicode.activeVersion = '11';
    terminal.write(`${output}|`, () => {
      const buffer = terminal.buffer.active;
      const rows = [];
      // Each row without the blanks that an erase leaves at its end.
      for (let i = 0; i < buffer.length; i++) {
        rows.push(buffer.getLine(i).translateToString(true).trimEnd());
      }
      const from = rows.findLastIndex((row) => row.startsWith(prompt.trimEnd()));
      resolve(rows.slice(from).join('\n').trimEnd());
    });
  });
  const session = new Session({ parameters: { seed: '4242', speed: '0' } });
  await session.typeWhenIdle('1');
  const x47 = 'x'.repeat(47); // the last column of the prompt's row is left free
  const steps = [
    // [keys, each pressed alone; the rows from the prompt on, as drawn]
    ['Kirk', 'Kirk|'],
    ['\u{1F600}', 'Kirk\u{1F600}|'],
    ['\x7f', 'Kirk|'],
    ['e', 'Kirke|'],
    ['\u0301', 'Kirke\u0301|'],
    ['\x7f', 'Kirk|'],
    ['\u661F', 'Kirk\u661F|'],
    ['\x7f', 'Kirk|'],
    ['\x1b', '|'],
    [x47, `${x47}|`],
    // Too wide for the last column: on the next row, and back up when erased.
    ['\u{1F600}', `${x47}\n\u{1F600}|`],
    ['\x7f', `${x47}|`],
    ['!', `${x47}!\n|`],
  ];
  for (const [keys, shown] of steps) {
    await session.typeWhenIdle(keys);
    await session.idle();
    assert.equal(await drawn(session.output), prompt + shown, JSON.stringify(keys));
  }
});

test('the page learns whether a game is under way: not before one has begun', async () => {
  // "0" with nothing saved goes back to the start menu; "1" begins a game.
  const session = new Session({ parameters: { seed: '4242', speed: '0' } });
  await playKeys(session, ['0']);
  assert.ok(session.output.includes('Es ist kein Spielstand vorhanden'));
  assert.deepEqual(session.underWay, [false, true, false]);
  await playKeys(session, ['1']);
  assert.deepEqual(session.underWay, [false, true, false, true]);
});

test('a call of the page that fails is the operation failed, never a game that hangs',
     async () => {
  const forced = () => Promise.reject(new Error('forced'));
  const NOT_SAVED = 'Das Spiel konnte nicht gespeichert werden.';
  const NOTHING_SAVED = 'Es ist kein Spielstand vorhanden';
  // [the call that rejects, the keys played, what the game shows or does]
  const cases = [
    // A pause the page cannot time still passes, timed by the module.
    ['wait', ['1'], 'Wie ist dein Name?'],
    // No input can come: the game ends as at the end of input.
    ['waitForTyping', [], 'ended 1'],
    ['openCatalog', ['1'], 'Wie ist dein Name?'],
    // No saves: nothing to continue, and a save fails.
    ['openSaves', ['0'], NOTHING_SAVED],
    ['openSaves', [...NEW_GAME, '9'], NOT_SAVED],
    ['persistSaves', [...NEW_GAME, '9'], NOT_SAVED],
  ];
  for (const [call, keys, expected] of cases) {
    const speed = call === 'wait' ? '0.01' : '0';
    const session = new Session({ parameters: { seed: '4242', speed },
                                  catalog: call === 'openCatalog' ? englishCatalog : null,
                                  bridge: { [call]: forced } });
    if (expected === 'ended 1') {
      assert.equal(await session.ended, 1, call);
      assert.ok(session.output.includes('Wie moechtest du beginnen?'), call);
      continue;
    }
    await playKeys(session, keys);
    assert.ok(session.output.includes(expected), `${call}: ${session.output.slice(-300)}`);
    if (call === 'openCatalog') assert.deepEqual(session.notes, [NOTES.en.noEnglish]);
  }
});

test('a module that fails is reported, whenever it fails', async () => {
  // A page's fault that the game cannot handle (an input of a size no
  // string can have), and an exception from a call of the page, each after
  // the module has waited.
  const cases = [
    ['typedSize', () => -1, /stopped at an exception: .+/],
    ['columns', () => { throw new Error('no columns'); }, /no columns/],
  ];
  for (const [call, fails, reason] of cases) {
    let calls = 0;
    const session = new Session({ parameters: { seed: '4242', speed: '0' } });
    const works = session.module.nerokIo[call];
    // The first two calls work: the failure comes after the module has waited.
    session.module.nerokIo[call] = (...args) => (++calls > 2 ? fails() : works(...args));
    playKeys(session, ['1', 'Kira\r']).catch(() => {});
    await assert.rejects(session.ended, reason, call);
  }
});

// The kept game's words from the module, without the waits.
const keptWords = (session) => session.events.filter(([type]) => type === 'kept');
// The ship's energy in a save file (line 30).
const energyIn = (file) => Number(file.toString('latin1').split('\r\n')[29]);
// A save file without line 45, the key last chosen in a menu: "9" in a save.
const withoutLastKey = (file) =>
  file.toString('latin1').split('\r\n').toSpliced(44, 1).join('\r\n');

test('the game is kept as it waits in the command menu changed, and a save drops it', async () => {
  const session = new Session({ parameters: { seed: '4242', speed: '0' } });
  await playKeys(session, NEW_GAME);
  // Nothing is kept before the first wait in the command menu.
  const first = session.events.findIndex(([type]) => type === 'kept');
  assert.ok(session.events.slice(0, first).every(([, , atMenu]) => !atMenu));
  // "9" saves the game as it was kept: the save drops it, and the command
  // menu after it, unchanged, keeps nothing. 100 of the energy for the
  // shields: kept.
  const beforeSave = keptWords(session).at(-1)[2];
  let from = session.events.length;
  await playKeys(session, ['9', '2', ' ']);
  assert.ok(session.output.includes(SAVED));
  assert.equal(withoutLastKey(session.stored), withoutLastKey(beforeSave),
               'the snapshot is not the save file');
  assert.deepEqual(session.events.slice(from).filter(([type]) => type === 'kept'),
                   [['kept', 'removed', null]]);
  assert.deepEqual(session.events.at(-1), ['wait', 'choice', true]);
  from = session.events.length;
  await playKeys(session, ['3', '100\r']);
  const charged = keptWords(session).at(-1);
  assert.equal(charged[1], 'written');
  assert.equal(energyIn(charged[2]), 940);
  // Every snapshot comes just before a wait in the command menu.
  session.events.forEach(([type, what], i) => {
    if (type === 'kept' && what === 'written') {
      assert.deepEqual(session.events[i + 1], ['wait', 'choice', true], `event ${i}`);
    }
  });
});

// Waits until check() holds.
function until(check) {
  return new Promise((wake) => {
    const look = setInterval(() => {
      if (check()) {
        clearInterval(look);
        wake();
      }
    }, 10);
  });
}

// A stand-in for a button or a box of the page.
class Element {
  constructor() {
    this.hidden = true;
    this.listeners = {};
  }

  addEventListener(type, listener) {
    this.listeners[type] = listener;
  }

  click() {
    this.listeners.click();
  }
}

// The page's KeptGame for a session: its offer, buttons and notes, and each
// write to the browser's storage, answered by persist().
function offerFor({ persist = async () => true } = {}) {
  const parts = { box: new Element(), continueButton: new Element(),
                  discardButton: new Element(), notes: [], persisted: 0 };
  parts.make = (session) => {
    parts.kept = new KeptGame({
      offer: parts.box, continueButton: parts.continueButton, discardButton: parts.discardButton,
      input: session.input, continues,
      notes: { show: (name, text) => parts.notes.push(text), clear: () => {} },
      texts: () => NOTES.de, afterControl: () => {},
      saves: { persist: () => {
        parts.persisted++;
        return persist();
      } },
    });
    return parts.kept;
  };
  return parts;
}

test('a kept game that cannot be written or stored is noted once, and the game goes on',
     async () => {
  const cases = [
    ['the storage refuses', { persist: async () => false }, () => {}],
    ['the storage fails', { persist: () => Promise.reject(new Error('QuotaExceededError')) },
     () => {}],
    // A folder where the snapshot is first written.
    ['the file cannot be written', {},
     (module) => module.FS.mkdir('/nerok/.save.txt.recovery.nerok-tmp')],
  ];
  for (const [what, answers, spoil] of cases) {
    const offer = offerFor(answers);
    const session = new Session({ parameters: { seed: '4242', speed: '0' }, offer: offer.make });
    await playKeys(session, NEW_GAME.slice(0, 1));
    spoil(session.module);
    await playKeys(session, [...NEW_GAME.slice(1), '4', '9']);
    assert.ok(session.output.includes(SAVED), what);
    assert.deepEqual(offer.notes, [NOTES.de.keptNotStored], what);
  }
});

test('the offer continues the kept game as "0" would; "Verwerfen" and a new game drop it',
     async () => {
  // A save, and a kept game with 100 of the energy moved to the shields (and
  // 40 recharged as the turn ends).
  const played = new Session({ parameters: { seed: '4242', speed: '0' } });
  await playKeys(played, [...NEW_GAME, '9', '2', ' ', '3', '100\r']);
  const saveFile = played.stored;
  const keptFile = keptWords(played).at(-1)[2];
  assert.deepEqual([energyIn(saveFile), energyIn(keptFile)], [1000, 940]);
  const energy = (session) => session.output.match(/Unsere Energie: +(\d+)/g).at(-1);

  // Taken during the intro, before the start menu waits: "0" goes in once
  // it does.
  let offer = offerFor();
  let session = new Session({ parameters: { speed: '0.05' }, saveFile, keptFile,
                              offer: offer.make });
  await until(() => !offer.box.hidden);
  assert.equal(session.input.wanted, null, 'the start menu came before the offer');
  offer.continueButton.click();
  await shown(session, COMMAND_MENU);
  await session.idle();
  assert.ok(session.output.includes(LOADED));
  assert.equal(offer.box.hidden, true);
  assert.deepEqual(keptWords(session), [['kept', 'continued', keptFile]]);
  assert.equal(energy(session), 'Unsere Energie:  940');
  assert.equal(session.stored, null, 'the save was written');
  // Its recording holds the kept game it loaded, for a replay.
  assert.ok(session.recording.includes(
    ` load ${keptFile.length} ${Buffer.from(keptFile).toString('hex')}\n`), session.recording);
  await playKeys(session, ['9']);
  assert.equal(withoutLastKey(session.stored), withoutLastKey(keptFile));

  // Dropped for good: "0" then loads the save.
  offer = offerFor();
  session = new Session({ parameters: { speed: '0' }, saveFile, keptFile, offer: offer.make });
  await until(() => !offer.box.hidden);
  offer.discardButton.click();
  assert.equal(offer.box.hidden, true);
  assert.deepEqual(keptWords(session), [['kept', 'removed', null]]);
  assert.equal(offer.persisted, 1);
  await playKeys(session, ['0', '9']);
  assert.deepEqual(session.stored, saveFile);

  // A new game drops it; one older than the save is not offered.
  for (const keptNewer of [true, false]) {
    offer = offerFor();
    session = new Session({ parameters: { speed: '0', seed: '4242' }, saveFile, keptFile,
                            keptNewer, offer: offer.make });
    await until(() => offer.kept.module !== null);
    assert.equal(offer.box.hidden, !keptNewer);
    await playKeys(session, NEW_GAME.slice(0, 2));
    assert.equal(offer.box.hidden, true);
    assert.deepEqual(keptWords(session), [['kept', 'removed', null]]);
  }
  // So does a new game begun before the folder has come from the storage.
  offer = offerFor();
  session = new Session({ parameters: { speed: '0', seed: '4242' }, saveFile, keptFile,
                          openMs: 300, offer: offer.make });
  await playKeys(session, NEW_GAME.slice(0, 2));
  assert.equal(offer.box.hidden, true);
  assert.deepEqual(keptWords(session), [['kept', 'removed', null]]);
});

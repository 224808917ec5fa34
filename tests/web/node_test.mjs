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

const SAVE_FOLDER = '/nerok';
const SAVE_PATH = '/nerok/save.txt';
const SAVED = 'Spiel wurde gespeichert.';
const LOADED = 'Spielstand wurde erfolgreich geladen.';
const COMMAND_MENU = 'Waehle deine Handlung.';
const withoutColours = (text) => text.replace(/\x1b\[[0-9;]*m/g, '');

// One run of the module with a page of its own.
class Session {
  constructor({ parameters = {}, saveFile = null, openMs = 0, persist = () => true,
                persistMs = 0, catalog = null } = {}) {
    this.output = '';
    this.shown = []; // [ms since start, text]
    this.notes = [];
    this.stored = null; // the save file as last put into storage
    this.savedBeforeStored = false;
    this.typed = []; // one entry per input, as the widget hands them over
    this.waiter = null;
    this.waiting = false; // the game waits for a key and none is typed
    this.idleWaiters = [];
    this.spoken = null; // the language the game says it speaks
    const decoder = new TextDecoder();
    const started = performance.now();
    const encoder = new TextEncoder();
    let module = null;
    this.ended = new Promise((resolve) => {
      // Each argument is one input: a key press, or a paste.
      this.type = (...inputs) => {
        for (const input of inputs) this.typed.push(encoder.encode(input));
        this.waiting = false;
        if (this.waiter) {
          const wake = this.waiter;
          this.waiter = null;
          wake();
        }
      };
      const nerokIo = {
        show: (bytes) => {
          const text = withoutColours(decoder.decode(bytes, { stream: true }));
          this.output += text;
          this.shown.push([performance.now() - started, text]);
          if (text.includes(SAVED) && this.stored === null) this.savedBeforeStored = true;
        },
        wait: (ms) => new Promise((wake) => setTimeout(wake, ms)),
        waitForTyping: () => {
          if (this.typed.length > 0) return Promise.resolve();
          this.waiting = true;
          for (const idle of this.idleWaiters.splice(0)) idle();
          return new Promise((wake) => {
            this.waiter = wake;
          });
        },
        typedSize: () => (this.typed.length > 0 ? this.typed[0].length : 0),
        takeTyped: () => this.typed.shift(),
        columns: () => 80,
        parameter: (name) => (name in parameters ? parameters[name] : null),
        noteIgnored: (name, value) => this.notes.push(`${name}=${value}`),
        // An English game when the session has a catalog, as the page
        // fetches one.
        openCatalog: async (folder) => {
          if (!catalog) return false;
          await new Promise((wake) => setTimeout(wake, 20));
          module.FS.mkdirTree(`${folder}/en/LC_MESSAGES`);
          module.FS.writeFile(`${folder}/en/LC_MESSAGES/nerok.mo`, catalog);
          return true;
        },
        languageSpoken: (code) => {
          this.spoken = code;
        },
        openSaves: async (folder) => {
          await new Promise((wake) => setTimeout(wake, openMs));
          module.FS.mkdir(folder);
          if (saveFile) module.FS.writeFile(SAVE_PATH, saveFile);
        },
        persistSaves: async () => {
          await new Promise((wake) => setTimeout(wake, persistMs));
          if (!persist()) return false;
          this.stored = Buffer.from(module.FS.readFile(SAVE_PATH));
          return true;
        },
        ended: (status) => resolve(status),
      };
      module = { nerokIo, wasmBinary, print: () => {}, printErr: () => {} };
      this.module = module;
      createNerok(module);
    });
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
  assert.equal(session.spoken, 'de');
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
  assert.equal(session.spoken, 'en');
  assert.equal(session.output, expected);
});

test('a catalog that cannot be read leaves the game German', async () => {
  const session = new Session({ parameters: { seed: '4242', speed: '0' },
                                catalog: englishCatalog.subarray(0, 100) });
  await playKeys(session, NEW_GAME.slice(0, 1));
  assert.equal(session.spoken, 'de');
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
  assert.deepEqual(session.notes, ['speed=2000', 'seed=12x']);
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

// The running game: a fresh instance of the module for every game, the
// one object `nerokIo` through which the module asks the page for what it
// needs, and whether a game runs, has ended or has failed.

import { siteReplaced } from './site_cache.js';

/**
 * What the module calls (see src/web/browser_page.cpp). Every promise
 * settles; one that rejects counts as the operation failed.
 * @typedef {Object} NerokIo
 * @property {(bytes: Uint8Array) => void} show  text for the terminal
 * @property {(ms: number) => Promise<void>} wait  a pause
 * @property {(wanted: import('./input.js').Wanted) => Promise<void>} waitForTyping
 *   settles once the player has typed something not yet taken; a rejection
 *   ends the game as the end of input does
 * @property {() => number} typedSize  bytes of the oldest input, 0 for none
 * @property {() => Uint8Array} takeTyped  the oldest input
 * @property {() => number} columns  the terminal's width
 * @property {(name: string) => string | null} parameter  ?seed= and ?speed=
 * @property {(name: string, value: string, range: {lowest: string, highest: string}) => void}
 *   noteIgnored  a parameter's value that the game did not take
 * @property {(folder: string) => Promise<boolean>} openCatalog  true for English
 * @property {(code: string) => void} languageSpoken
 * @property {(folder: string, file: string) => Promise<boolean>} openSaves
 *   brings the stored game into the folder; false when the folder holds no saves
 * @property {() => Promise<boolean>} persistSaves  true once the browser has the save
 * @property {(underWay: boolean) => void} gameUnderWay  false in the intro,
 *   the start menu and the tutorial
 * @property {(what: string) => void} keptGame  what became of the kept game,
 *   see kept_game.js
 * @property {(text: string) => void} record  lines of the game's recording,
 *   see recording.js
 */

/**
 * Runs one game in a fresh instance of the module (nerok.js's factory).
 * Resolves with the program's exit status once the game has ended; rejects
 * when the module has failed: it could not load, it trapped or aborted, or
 * an exception other than the end of input left the game. `loaded` is
 * called once the module has loaded.
 * @param {(settings: Object) => Promise<Object>} createNerok
 * @param {{nerokIo: NerokIo}} settings  the module's settings, kept as the module
 * @returns {Promise<number>}
 */
export function runModule(createNerok, settings, loaded = () => {}) {
  return new Promise((resolve, reject) => {
    const failed = (error) => reject(error instanceof Error ? error : new Error(String(error)));
    // main is called here, so that whatever ends it after any wait settles
    // this promise.
    settings.noInitialRun = true;
    settings.onAbort = failed;
    createNerok(settings)
      .then((module) => {
        loaded();
        return module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true });
      })
      .then(resolve, failed);
  });
}

export class GameRun {
  constructor({ compiled, input, gameTerminal, saves, language, pace, parameters, note,
                onWaiting, onStateChange }) {
    Object.assign(this, { compiled, input, gameTerminal, saves, language, pace, parameters,
                          note, onWaiting, onStateChange });
    // The kept game (kept_game.js) and the game's recording (recording.js),
    // set by the page.
    this.keptGame = null;
    this.recording = null;
    this.state = 'loading'; // 'running', 'ended' or 'failed'
    this.module = null;
    // Leaving the page during a game asks the browser's usual question.
    window.addEventListener('beforeunload', (event) => {
      if (this.running) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
  }

  get running() {
    return this.state === 'running';
  }

  // Over, as it ended or failed: the page offers a new game.
  get over() {
    return this.state === 'ended' || this.state === 'failed';
  }

  setState(state) {
    this.state = state;
    this.onStateChange(state);
  }

  // A new game, from a reload when a new version of the site has taken
  // over meanwhile.
  restart() {
    if (siteReplaced()) window.location.reload();
    else this.start();
  }

  start() {
    this.input.start();
    this.gameTerminal.reset();
    this.recording.begin();
    this.setState('running');
    const gameLanguage = this.language.language;
    const texts = () => this.language.texts;
    let titleShown = true;
    this.gameTerminal.fitTitle(true);
    /** @type {NerokIo} */
    const nerokIo = {
      show: (bytes) => this.gameTerminal.write(bytes),
      wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
      waitForTyping: (wanted) => {
        this.onWaiting();
        return this.input.waitForTyping(wanted);
      },
      typedSize: () => this.input.typedSize(),
      takeTyped: () => {
        // The title has gone once the player answers the first wait.
        if (titleShown && this.input.waited) {
          titleShown = false;
          this.gameTerminal.fitTitle(false);
        }
        return this.input.takeTyped();
      },
      columns: () => this.gameTerminal.columns(),
      parameter: (name) =>
        name === 'speed' ? this.pace.forGame() : this.parameters.get(name),
      noteIgnored: (name, value, range) => {
        if (name === 'speed') this.pace.refused();
        this.note(texts().ignored(name, value, texts().expected[name](range)), 'bad');
      },
      openCatalog: (folder) => this.language.openCatalog(module, folder, gameLanguage),
      languageSpoken: (spoken) => {
        if (spoken !== gameLanguage) this.note(texts().noEnglish, 'bad');
      },
      openSaves: (folder, file) =>
        this.saves.open(module, folder, file).then((opened) => {
          if (opened) this.keptGame.look(module, folder, file);
          return opened;
        }),
      persistSaves: () => this.saves.persist(module),
      gameUnderWay: (underWay) => this.saves.takeUploads(!underWay),
      // The kept game: offered once the folder is open, stored when it changes.
      keptGame: (what) => this.keptGame.changed(module, what),
      record: (text) => this.module === module && this.recording.add(text),
    };
    let loaded = false;
    const ended = () => {
      if (this.module !== module) return;
      this.input.close();
      this.gameTerminal.fitTitle(false);
      this.saves.takeUploads(true);
      this.setState('ended');
    };
    const failed = (error) => {
      if (this.module !== module) return;
      this.input.close();
      // The module's storage is left alone; the next game opens its own.
      this.saves.newGame(null);
      this.setState('failed');
      this.note(loaded ? texts().stopped(error) : texts().failed(error), 'bad');
      if (loaded) this.recording.offerForReport();
    };
    const module = {
      nerokIo,
      instantiateWasm: (imports, receive) => {
        this.compiled
          .then((code) => WebAssembly.instantiate(code, imports))
          .then((instance) => receive(instance), failed);
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    this.module = module;
    this.saves.newGame(module);
    runModule(createNerok, module, () => (loaded = true)).then(ended, failed);
  }

  // Sets the running game's pace, from its next pause on; the text is read
  // by the game's own setting. False when it is no pace; null when there
  // is no module to ask.
  setPace(text) {
    const module = this.module;
    if (!module || !module._nerok_set_pace || this.state === 'failed') return null;
    const bytes = new TextEncoder().encode(text);
    const pointer = module._malloc(bytes.length + 1);
    try {
      module.HEAPU8.set(bytes, pointer);
      module.HEAPU8[pointer + bytes.length] = 0;
      return module._nerok_set_pace(pointer) === 1;
    } finally {
      module._free(pointer);
    }
  }
}

// One tab plays; another one waits until it is closed, with a note why.
// The claim (begun in the page's head, which names the lock) goes with the
// page: when the browser keeps a page it has left, to show it again on
// "back", that page lets go at once and starts afresh if it comes back.
export function holdTheGame(busy) {
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) window.location.reload();
  });
  return window.nerokEarly.claim.then((held) => {
    if (held) return undefined;
    busy();
    return new Promise((resolve) => {
      navigator.locks.request(window.nerokEarly.lock, () => {
        resolve();
        return new Promise((release) => window.addEventListener('pagehide', release));
      });
    });
  });
}

// The running game: a fresh instance of the module for every game, the
// one object `nerokIo` through which the module asks the page for what it
// needs, and whether a game runs, has ended or failed to load.

/**
 * What the module calls (see src/web/browser_page.cpp).
 * @typedef {Object} NerokIo
 * @property {(bytes: Uint8Array) => void} show  text for the terminal
 * @property {(ms: number) => Promise<void>} wait  a pause
 * @property {(wanted: import('./input.js').Wanted) => Promise<void>} waitForTyping
 *   settles once the player has typed something not yet taken
 * @property {() => number} typedSize  bytes of the oldest input, 0 for none
 * @property {() => Uint8Array} takeTyped  the oldest input
 * @property {() => number} columns  the terminal's width
 * @property {(name: string) => string | null} parameter  ?seed= and ?speed=
 * @property {(name: string, value: string) => void} noteIgnored
 * @property {(folder: string) => Promise<boolean>} openCatalog
 * @property {(code: string) => void} languageSpoken
 * @property {(folder: string) => Promise<void>} openSaves
 * @property {() => Promise<boolean>} persistSaves
 * @property {(what: string) => void} keptGame  see kept_game.js
 * @property {(status: number) => void} ended
 */

export class GameRun {
  constructor({ compiled, input, gameTerminal, saves, language, pace, parameters, note,
                onWaiting, onStateChange }) {
    Object.assign(this, { compiled, input, gameTerminal, saves, language, pace, parameters,
                          note, onWaiting, onStateChange });
    // The kept game (kept_game.js), set by the page.
    this.keptGame = null;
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

  setState(state) {
    this.state = state;
    this.onStateChange(state);
  }

  start() {
    this.input.start();
    this.gameTerminal.reset();
    this.setState('running');
    const gameLanguage = this.language.language;
    const texts = () => this.language.texts;
    let titleShown = true;
    this.gameTerminal.fitTitle(true);
    /** @type {NerokIo} */
    const nerokIo = {
      show: (bytes) => this.gameTerminal.terminal.write(bytes),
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
      columns: () => this.gameTerminal.terminal.cols,
      parameter: (name) =>
        name === 'speed' ? this.pace.forGame() : this.parameters.get(name),
      noteIgnored: (name, value) => {
        this.note(texts().ignored(name, value, texts().expected[name]), 'bad');
      },
      openCatalog: (folder) => this.language.openCatalog(module, folder, gameLanguage),
      languageSpoken: (spoken) => {
        if (spoken !== gameLanguage) this.note(texts().noEnglish, 'bad');
      },
      openSaves: (folder) =>
        this.saves.open(module, folder).then(() => this.keptGame.look(module, folder)),
      persistSaves: () => this.saves.persist(module),
      // The kept game: offered once the folder is open, stored when it changes.
      keptGame: (what) => this.keptGame.changed(module, what),
      ended: () => {
        if (this.module !== module) return;
        this.input.close();
        this.gameTerminal.fitTitle(false);
        this.setState('ended');
      },
    };
    const failed = (error) => {
      if (this.module !== module) return;
      this.input.close();
      this.setState('failed');
      this.note(texts().failed(error), 'bad');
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
    createNerok(module).catch(failed);
  }

  // Sets the running game's pace, from its next pause on; the text is read
  // by the game's own setting. False when it is no pace; null when there
  // is no module to ask.
  setPace(text) {
    const module = this.module;
    if (!module || !module._nerok_set_pace) return null;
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
// The claim (begun in the page's head) goes with the page: when the browser
// keeps a page it has left, to show it again on "back", that page lets go
// at once and starts afresh if it comes back.
const LOCK_NAME = 'nerok-spielstand'; // as in index.html

export function holdTheGame(busy) {
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) window.location.reload();
  });
  return window.nerokEarly.claim.then((held) => {
    if (held) return undefined;
    busy();
    return new Promise((resolve) => {
      navigator.locks.request(LOCK_NAME, () => {
        resolve();
        return new Promise((release) => window.addEventListener('pagehide', release));
      });
    });
  });
}

// The running game: a fresh instance of the module for every game, its
// bridge to the page (bridge.js), and whether a game runs, has ended or
// has failed.

import { createBridge } from './bridge.js';
import { siteReplaced } from './site_cache.js';

/**
 * Runs one game in a fresh instance of the module (nerok.js's factory).
 * Resolves with the program's exit status once the game has ended; rejects
 * when the module has failed: it could not load, it trapped or aborted, or
 * an exception other than the end of input left the game. `loaded` is
 * called once the module has loaded.
 * @param {(settings: Object) => Promise<Object>} createNerok
 * @param {import('./bridge.js').NerokModule} settings  the module's settings, kept as the module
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

// The module's code: the code the page's head compiled while it streamed in
// (null when the server did not send it as application/wasm, or it could
// not be had), else compiled once all of it has arrived.
function compileModule(streamed = Promise.resolve(null)) {
  return streamed.then(
    (code) =>
      code ||
      fetch('nerok.wasm')
        .then((response) => {
          if (!response.ok) throw new Error('nerok.wasm: ' + response.status);
          return response.arrayBuffer();
        })
        .then((bytes) => WebAssembly.compile(bytes)),
  );
}

// The module's script (nerok.js, with its factory createNerok), loaded
// afresh when it did not load with the page.
function moduleFactory() {
  if (typeof window.createNerok === 'function') return Promise.resolve(window.createNerok);
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'nerok.js';
    script.onload = () => resolve(window.createNerok);
    script.onerror = () => reject(new Error('nerok.js could not be loaded'));
    document.head.append(script);
  });
}

export class GameRun {
  constructor({ input, gameTerminal, saves, keptGame, language, pace, parameters, notes,
                onWaiting, onStateChange }) {
    Object.assign(this, { input, gameTerminal, saves, keptGame, language, pace, parameters,
                          notes, onWaiting, onStateChange });
    // The module's code, compiled once (begun in the page's head) and
    // instantiated for every game; compiled afresh for the next game when
    // it could not be.
    this.compiled = compileModule(window.nerokEarly.code);
    // The game's recording (recording.js), set by the page.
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
    this.notes.newGame();
    this.recording.begin();
    this.setState('running');
    const texts = () => this.language.texts;
    if (!this.compiled) this.compiled = compileModule();
    const compiled = this.compiled;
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
      // A module that never loaded is fetched and compiled again next time.
      if (!loaded && this.compiled === compiled) this.compiled = null;
      this.setState('failed');
      this.notes.show('game', loaded ? texts().stopped(error) : texts().failed(error), 'bad');
      if (loaded) this.recording.offerForReport();
    };
    /** @type {import('./bridge.js').NerokModule} */
    const module = {
      instantiateWasm: (imports, receive) => {
        compiled
          .then((code) => WebAssembly.instantiate(code, imports))
          .then((instance) => receive(instance), failed);
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    module.nerokIo = createBridge(module, {
      terminal: {
        write: (bytes) => this.gameTerminal.write(bytes),
        cols: () => this.gameTerminal.columns(),
      },
      fitTitle: (shown, columns) => this.gameTerminal.fitTitle(shown, columns),
      input: this.input,
      pace: this.pace,
      parameters: this.parameters,
      language: this.language,
      gameLanguage: this.language.language,
      saves: this.saves,
      keptGame: this.keptGame,
      notes: this.notes,
      texts,
      onWaiting: this.onWaiting,
      record: (text) => this.module === module && this.recording.add(text),
    });
    this.module = module;
    this.saves.newGame(module);
    moduleFactory()
      .then((createNerok) => runModule(createNerok, module, () => (loaded = true)))
      .then(ended, failed);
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
// The claim (begun in the page's head, early.js) goes with the page: when
// the browser keeps a page it has left, to show it again on "back", that
// page lets go at once and starts afresh if it comes back.
export function holdTheGame(busy) {
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) window.location.reload();
  });
  return window.nerokEarly.claim.then((held) => {
    if (held) return undefined;
    busy();
    return window.nerokEarly.hold();
  });
}

// The one object `nerokIo` through which the module asks the page for what
// it needs (see src/web/browser_page.cpp), built from the page's parts. The
// page and the node test build it here alike; the test hands in stand-ins
// for the parts that need a browser.

/**
 * What the module calls. Every promise settles; one that rejects counts as
 * the operation failed.
 * @typedef {Object} NerokIo
 * @property {(bytes: Uint8Array) => void} show  text for the terminal
 * @property {(ms: number) => Promise<void>} wait  a pause
 * @property {(wanted: import('./input.js').Wanted) => Promise<void>} waitForTyping
 *   settles once the player has typed something not yet taken; a rejection
 *   ends the game as the end of input does
 * @property {() => number} typedSize  bytes of the oldest input, 0 for none
 * @property {() => Uint8Array} takeTyped  the oldest input
 * @property {() => number} columns  the terminal's width
 * @property {(columns: number) => void} titleShown  the intro's title, this many
 *   columns wide, comes next; it goes once the player answers the first wait
 * @property {(name: string) => string | null} parameter  ?seed= and ?speed=
 * @property {(name: string, value: string, range: {lowest: string, highest: string}) => void}
 *   noteIgnored  a parameter's value that the game did not take
 * @property {(path: string) => Promise<boolean>} openCatalog  true once the
 *   English catalog is at the path, false for a German game
 * @property {(code: string) => void} languageSpoken
 * @property {(folder: string, file: string, keptFile: string) => Promise<boolean>} openSaves
 *   brings the stored game into the folder; false when the folder holds no
 *   saves. `file` is the saved game, `keptFile` the kept game beside it.
 * @property {() => Promise<boolean>} persistSaves  true once the browser has the save
 * @property {(underWay: boolean) => void} gameUnderWay  false in the intro,
 *   the start menu and the tutorial
 * @property {(what: string) => void} keptGame  what became of the kept game,
 *   see kept_game.js
 * @property {(text: string) => void} record  lines of the game's recording,
 *   see recording.js
 */

/**
 * The module's settings as the page hands them to nerok.js's factory, kept
 * as the module.
 * @typedef {Object} NerokModule
 * @property {NerokIo} nerokIo
 * @property {Promise<boolean>} [nerokSavesOpened]  set by the module as it
 *   asks for its saves (openSaves): true once the folder holds them, false
 *   when it could not be made; never rejects
 */

/**
 * @param {NerokModule} module  the module the bridge is for
 * @param {Object} parts
 * @param {{write: (bytes: Uint8Array) => void, cols: () => number}} parts.terminal  the
 *   terminal: what it shows, and its width
 * @param {(shown: boolean, columns?: number) => void} parts.fitTitle
 * @param {import('./input.js').InputQueue} parts.input
 * @param {{forGame: () => string | null, refused: () => void}} parts.pace
 * @param {URLSearchParams} parts.parameters
 * @param {{openCatalog: (module: Object, path: string, language: string) => Promise<boolean>}}
 *   parts.language
 * @param {string} parts.gameLanguage  the language the game starts in
 * @param {import('./saves.js').Saves} parts.saves  open, persist and takeUploads
 * @param {import('./kept_game.js').KeptGame} parts.keptGame  look and changed
 * @param {import('./notes.js').Notes} parts.notes
 * @param {() => Object} parts.texts  the page's notes in its language
 * @param {(wanted: import('./input.js').Wanted) => void} parts.onWaiting
 * @param {(text: string) => void} [parts.record]  takes the recording's lines
 * @returns {NerokIo}
 */
export function createBridge(module, { terminal, fitTitle, input, pace, parameters, language,
                                       gameLanguage, saves, keptGame, notes, texts,
                                       onWaiting, record = () => {} }) {
  let titleShown = false;
  return {
    show: (bytes) => terminal.write(bytes),
    wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    waitForTyping: (wanted) => {
      onWaiting(wanted);
      return input.waitForTyping(wanted);
    },
    typedSize: () => input.typedSize(),
    takeTyped: () => {
      // The title has gone once the player answers the first wait.
      if (titleShown && input.waited) {
        titleShown = false;
        fitTitle(false);
      }
      return input.takeTyped();
    },
    columns: () => terminal.cols(),
    titleShown: (columns) => {
      titleShown = true;
      fitTitle(true, columns);
    },
    parameter: (name) => (name === 'speed' ? pace.forGame() : parameters.get(name)),
    noteIgnored: (name, value, range) => {
      if (name === 'speed') pace.refused();
      notes.show(name, texts().ignored(name, value, texts().expected[name](range)), 'bad');
    },
    openCatalog: (path) => language.openCatalog(module, path, gameLanguage),
    languageSpoken: (spoken) => {
      if (spoken !== gameLanguage) notes.show('language', texts().noEnglish, 'bad');
    },
    openSaves: (folder, file, keptFile) =>
      saves.open(module, folder, file, keptFile).then((opened) => {
        if (opened) keptGame.look(module, folder, file, keptFile);
        return opened;
      }),
    persistSaves: () => saves.persist(module),
    gameUnderWay: (underWay) => saves.takeUploads(!underWay),
    // The kept game: offered once the folder is open, stored when it changes.
    keptGame: (what) => keptGame.changed(module, what),
    record: (text) => record(text),
  };
}

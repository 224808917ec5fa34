// The page of Nerok's web edition. It shows the game in a terminal widget,
// hands the game what the player types, keeps the saved game in the
// browser's storage (IndexedDB, through the module's IDBFS), lets the player
// download and bring in save files, and starts a new game without a reload.
// The game itself is the module (nerok.js, nerok.wasm): it calls the object
// `nerokIo` below for everything it needs of the page. The page's head has
// already begun compiling the module and claiming the saved game
// (window.nerokEarly).

import { Terminal } from './xterm/xterm.mjs';
import { FitAddon } from './xterm/addon-fit.mjs';
import { Unicode11Addon } from './xterm/addon-unicode11.mjs';
import { NOTES, chooseLanguage, rememberLanguage, showLabels } from './page_texts.js';

{
  const SAVE_FOLDER = '/nerok';
  const SAVE_PATH = SAVE_FOLDER + '/save.txt';
  // Held by the tab that plays, so that a second tab cannot overwrite the
  // first one's save (the same name as in index.html).
  const LOCK_NAME = 'nerok-spielstand';
  const READER_SETTING = 'nerok-bildschirmleser';
  // A save file is a few kilobytes; anything much larger is something else.
  const MAX_SAVE_SIZE = 1 << 20;

  const $ = (id) => document.getElementById(id);
  const parameters = new URLSearchParams(window.location.search);

  // The page's language, and the one the next game starts in; the switch
  // beside the terminal changes both, the running game keeps its own.
  const chosen = chooseLanguage(parameters);
  let language = chosen.language;
  let pageTexts = NOTES[language];
  showLabels(language);

  // The module's code, compiled once while the page loads and instantiated
  // for every game. Compiling while it streams in needs the server to send
  // application/wasm; otherwise the bytes are compiled once all are there.
  const compiled = window.nerokEarly.code.then(
    (code) =>
      code ||
      fetch('nerok.wasm')
        .then((response) => {
          if (!response.ok) throw new Error('nerok.wasm: ' + response.status);
          return response.arrayBuffer();
        })
        .then((bytes) => WebAssembly.compile(bytes)),
  );

  // ---- The terminal widget ----

  // The 16 colours of the classic text mode, fixed, on black: the game
  // reads the same whatever the player's desktop theme is.
  const PALETTE = {
    black: '#000000',
    red: '#aa0000',
    green: '#00aa00',
    yellow: '#aa5500',
    blue: '#0000aa',
    magenta: '#aa00aa',
    cyan: '#00aaaa',
    white: '#aaaaaa',
    brightBlack: '#555555',
    brightRed: '#ff5555',
    brightGreen: '#55ff55',
    brightYellow: '#ffff55',
    brightBlue: '#5555ff',
    brightMagenta: '#ff55ff',
    brightCyan: '#55ffff',
    brightWhite: '#ffffff',
  };

  const terminal = new Terminal({
    allowProposedApi: true, // for the Unicode 11 widths below
    convertEol: true,
    cursorBlink: false,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 16,
    scrollback: 5000,
    screenReaderMode: readerWanted(),
    theme: Object.assign({}, PALETTE, {
      background: '#000000',
      foreground: '#aaaaaa',
      cursor: '#aaaaaa',
      cursorAccent: '#000000',
      selectionBackground: '#555555',
    }),
  });
  // Characters take the columns of Unicode 11, as the game's line editor
  // counts them (webColumnsOf in the module).
  terminal.loadAddon(new Unicode11Addon());
  terminal.unicode.activeVersion = '11';
  const fit = new FitAddon();
  terminal.loadAddon(fit);
  terminal.open($('terminal'));
  fit.fit();
  // The widget follows its box: the window's size, and the notes below it.
  new ResizeObserver(() => fit.fit()).observe($('terminal'));
  // For the tests, and for anyone curious in the browser's console.
  window.nerokTerminal = terminal;

  // Alt+Enter switches the page to full screen and back, as the intro
  // promises; the game still gets the key, as from a terminal.
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.type === 'keydown' && event.altKey && event.key === 'Enter') {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen().catch(() => {});
    }
    return true;
  });

  // Focus: on load, and after a click; a hint while it is elsewhere.
  const hint = $('focus-hint');
  terminal.textarea.addEventListener('focus', () => {
    hint.hidden = true;
  });
  terminal.textarea.addEventListener('blur', () => {
    hint.hidden = false;
  });
  hint.addEventListener('click', () => terminal.focus());
  terminal.focus();

  // What the player types or pastes, one entry per input of the widget as
  // UTF-8 bytes, until the game takes it; and the game's wait for it.
  const encoder = new TextEncoder();
  let typed = [];
  let typingWaiter = null;
  terminal.onData((data) => {
    if (!game || !game.running || data === '') return;
    typed.push(encoder.encode(data));
    if (typingWaiter) {
      const wake = typingWaiter;
      typingWaiter = null;
      wake();
    }
  });

  // ---- Notes below the terminal ----

  function note(text, kind) {
    const p = document.createElement('p');
    p.textContent = text;
    if (kind) p.className = kind;
    $('notes').append(p);
  }

  function noteIgnored(name, value) {
    note(pageTexts.ignored(name, value, pageTexts.expected[name]), 'bad');
  }

  // ---- The saved game ----

  // The module whose file system holds the saved game (the current game's).
  let saves = null;
  // One write to the browser's storage at a time.
  let persisting = Promise.resolve();

  function syncSaves(module, fromStorage) {
    return new Promise((resolve) => {
      module.FS.syncfs(fromStorage, (error) => resolve(!error));
    });
  }

  function openSaves(module, folder) {
    const opened = () => {
      saves = module;
      setSaveLinks(true);
    };
    module.FS.mkdir(folder);
    if (!window.indexedDB) {
      // Saves then last only as long as the page; "9" says they failed.
      note(pageTexts.noStorage, 'bad');
      opened();
      return Promise.resolve();
    }
    module.FS.mount(module.FS.filesystems.IDBFS, {}, folder);
    return syncSaves(module, true).then((ok) => {
      if (!ok) note(pageTexts.unreadable, 'bad');
      opened();
    });
  }

  function persistSaves(module) {
    if (!window.indexedDB) return Promise.resolve(false);
    const done = persisting.then(() => syncSaves(module, false));
    persisting = done.catch(() => false);
    return done;
  }

  function storedSave() {
    try {
      return saves.FS.readFile(SAVE_PATH);
    } catch (error) {
      return null;
    }
  }

  function setSaveLinks(enabled) {
    for (const id of ['download', 'upload']) {
      if (enabled) $(id).removeAttribute('aria-disabled');
      else $(id).setAttribute('aria-disabled', 'true');
    }
  }

  $('download').addEventListener('click', (event) => {
    event.preventDefault();
    const data = saves && storedSave();
    if (!data) {
      note(pageTexts.noSave, 'bad');
      return;
    }
    const url = URL.createObjectURL(new Blob([data], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'save.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  });

  $('upload').addEventListener('click', (event) => {
    event.preventDefault();
    if (saves) $('upload-file').click();
  });

  $('upload-file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) bringInSave(file);
  });

  // A save file from the player: checked by the game's own loader, and
  // stored only when "0" in the start menu would continue it. It replaces
  // the stored one in a single step (written beside it, then renamed).
  async function bringInSave(file) {
    const module = saves;
    const bytes = file.size <= MAX_SAVE_SIZE ? new Uint8Array(await file.arrayBuffer()) : null;
    if (!bytes || !saveContinues(module, bytes)) {
      note(pageTexts.refused(file.name), 'bad');
      return;
    }
    let written = true;
    try {
      const temporary = SAVE_FOLDER + '/.save.txt.upload';
      module.FS.writeFile(temporary, bytes);
      module.FS.rename(temporary, SAVE_PATH);
    } catch (error) {
      written = false;
    }
    if (!written || !(await persistSaves(module))) {
      note(pageTexts.notStored, 'bad');
      return;
    }
    note(pageTexts.taken(file.name), 'good');
  }

  function saveContinues(module, bytes) {
    const pointer = module._malloc(bytes.length + 1);
    try {
      module.HEAPU8.set(bytes, pointer);
      return module._nerok_save_continues(pointer, bytes.length) === 1;
    } finally {
      module._free(pointer);
    }
  }

  // ---- The language ----

  // The compiled English catalog, fetched only for a game in English (or
  // once English is chosen), and put into the module's file system where
  // the game looks for it.
  let catalog = null;
  function fetchCatalog() {
    if (!catalog) {
      catalog = fetch('nerok.en.mo')
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .catch(() => null);
    }
    return catalog;
  }
  if (language === 'en') fetchCatalog();

  async function openCatalog(module, folder, gameLanguage) {
    if (gameLanguage !== 'en') return false;
    const bytes = await fetchCatalog();
    if (!bytes) {
      catalog = null; // tried again at the next start
      return false;
    }
    module.FS.mkdirTree(folder + '/en/LC_MESSAGES');
    module.FS.writeFile(folder + '/en/LC_MESSAGES/nerok.mo', new Uint8Array(bytes));
    return true;
  }

  function showSwitch() {
    for (const code of ['de', 'en']) {
      $('language-' + code).setAttribute('aria-pressed', String(code === language));
    }
  }

  // The switch: the page changes at once, the game at its next start. The
  // choice is remembered; a ?lang= in the address, which would otherwise
  // win over it at the next visit, is taken out of the address.
  function switchLanguage(code) {
    if (code === language) return;
    language = code;
    pageTexts = NOTES[language];
    rememberLanguage(language);
    showLabels(language);
    showSwitch();
    reloadGuide();
    if (language === 'en') fetchCatalog();
    if (parameters.has('lang')) {
      parameters.delete('lang');
      const search = parameters.toString();
      history.replaceState(history.state, '', location.pathname + (search ? '?' + search : ''));
    }
  }
  for (const code of ['de', 'en']) {
    $('language-' + code).addEventListener('click', () => switchLanguage(code));
  }
  showSwitch();
  if (chosen.ignored !== undefined) noteIgnored('lang', chosen.ignored);

  // ---- The game ----

  let game = null;

  function startGame() {
    $('game-over').hidden = true;
    typed = [];
    typingWaiter = null;
    terminal.reset();
    terminal.focus();
    const current = { running: true, language };
    game = current;
    const settings = {
      nerokIo: {
        show: (bytes) => terminal.write(bytes),
        wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
        waitForTyping: () => {
          cacheTheSite();
          if (typed.length > 0) return Promise.resolve();
          return new Promise((resolve) => {
            typingWaiter = resolve;
          });
        },
        typedSize: () => (typed.length > 0 ? typed[0].length : 0),
        takeTyped: () => typed.shift(),
        columns: () => terminal.cols,
        parameter: (name) => parameters.get(name),
        noteIgnored,
        openCatalog: (folder) => openCatalog(settings, folder, current.language),
        languageSpoken: (spoken) => {
          if (spoken !== current.language) note(pageTexts.noEnglish, 'bad');
        },
        openSaves: (folder) => openSaves(settings, folder),
        persistSaves: () => persistSaves(settings),
        ended: () => {
          current.running = false;
          $('game-over').hidden = false;
          $('restart').focus();
        },
      },
      instantiateWasm(imports, receive) {
        compiled
          .then((code) => WebAssembly.instantiate(code, imports))
          .then((instance) => receive(instance), failed);
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    createNerok(settings).catch(failed);
  }

  function failed(error) {
    if (game) game.running = false;
    note(pageTexts.failed(error), 'bad');
  }

  $('restart').addEventListener('click', () => startGame());

  // Leaving the page during a game asks the browser's usual question.
  window.addEventListener('beforeunload', (event) => {
    if (game && game.running) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // One tab plays; another one waits until it is closed. The claim (begun
  // in the page's head) goes with the page: when the browser keeps a page
  // it has left, to show it again on "back", that page lets go at once and
  // starts afresh if it comes back.
  function holdTheGame() {
    return window.nerokEarly.claim.then((held) => {
      if (held) return undefined;
      const busy = pageTexts.busy;
      note(busy, 'bad');
      terminal.write(busy + '\n');
      return new Promise((resolve) => {
        navigator.locks.request(LOCK_NAME, () => {
          resolve();
          return new Promise((release) => window.addEventListener('pagehide', release));
        });
      });
    });
  }

  window.addEventListener('pageshow', (event) => {
    if (event.persisted) window.location.reload();
  });

  // ---- Beside the terminal ----

  function readerWanted() {
    try {
      if (parameters.get('reader') === '1') localStorage.setItem(READER_SETTING, '1');
      return localStorage.getItem(READER_SETTING) === '1';
    } catch (error) {
      return parameters.get('reader') === '1';
    }
  }

  const reader = $('reader');
  reader.checked = terminal.options.screenReaderMode;
  reader.addEventListener('change', () => {
    terminal.options.screenReaderMode = reader.checked;
    try {
      localStorage.setItem(READER_SETTING, reader.checked ? '1' : '0');
    } catch (error) {
      // Not remembered, but on for now.
    }
  });

  // The player's guide in the page's language, fetched and shown when it is
  // first opened, and again when the language changes.
  const guide = $('guide');
  function loadGuideText() {
    if (!guide.open || guide.dataset.loaded === language) return;
    const wanted = language;
    guide.dataset.loaded = wanted;
    import('./guide.js')
      .then(({ loadGuide }) => loadGuide(wanted))
      .then((shown) => {
        // Only the language last asked for: an earlier one may arrive late.
        if (guide.dataset.loaded === wanted) $('guide-text').replaceChildren(shown);
      })
      .catch(() => {
        if (guide.dataset.loaded === wanted) delete guide.dataset.loaded;
      });
  }
  function reloadGuide() {
    $('guide-text').replaceChildren();
    delete guide.dataset.loaded;
    loadGuideText();
  }
  guide.addEventListener('toggle', loadGuideText);

  // The site's files are cached for play without a network once the game
  // first waits for the player, so that caching never slows the start.
  let caching = false;
  function cacheTheSite() {
    if (caching || !('serviceWorker' in navigator)) return;
    caching = true;
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }

  // ---- Start ----

  setSaveLinks(false);
  holdTheGame().then(startGame);
}

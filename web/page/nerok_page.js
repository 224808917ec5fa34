// The page of Nerok's web edition: the parts, wired together. The game
// itself is the module (nerok.js, nerok.wasm), run by game_run.js; the
// page's head has already begun compiling it and claiming the saved game
// (window.nerokEarly).

import { GameRun, holdTheGame } from './game_run.js';
import { InputQueue } from './input.js';
import { KeptGame } from './kept_game.js';
import { PageLanguage } from './language.js';
import { setUpPace } from './pace.js';
import { GameRecording } from './recording.js';
import { accessibleName } from './page_texts.js';
import { setUpPhonePage } from './phone_page.js';
import { Reader, readerWanted } from './reader.js';
import { Saves, continues } from './saves.js';
import { GameTerminal, toggleFullScreen } from './terminal.js';
import { isTouchDevice, setUpTouch } from './touch.js';

const $ = (id) => document.getElementById(id);
const parameters = new URLSearchParams(window.location.search);
const language = new PageLanguage(parameters);
const touch = isTouchDevice();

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

function note(text, kind) {
  const p = document.createElement('p');
  p.textContent = text;
  if (kind) p.className = kind;
  $('notes').append(p);
}

let game = null;
const gameTerminal = new GameTerminal($('terminal'), $('focus-hint'), {
  screenReaderMode: readerWanted(parameters),
  gameRuns: () => game !== null && game.running,
});
// For the tests, and for anyone curious in the browser's console.
window.nerokTerminal = gameTerminal.terminal;

const input = new InputQueue();
gameTerminal.terminal.onData((data) => input.push(data));
setUpTouch({ gameTerminal, input, keyBar: $('key-bar'), keyboardButton: $('keyboard'), touch });

// After any control of the page the keys go to the game again.
function backToTheGame() {
  if (game && game.running) gameTerminal.focus();
}
setUpPhonePage({ touch, afterControl: backToTheGame });

const saves = new Saves({
  download: $('download'),
  upload: $('upload'),
  chooser: $('upload-file'),
  note,
  texts: () => language.texts,
  afterControl: backToTheGame,
});

const pace = setUpPace($('pace'), {
  parameters,
  setPace: (text) => (game ? game.setPace(text) : null),
  afterChange: backToTheGame,
});

game = new GameRun({
  compiled,
  input,
  gameTerminal,
  saves,
  language,
  pace,
  parameters,
  note,
  onWaiting: cacheTheSite,
  onStateChange: (state) => {
    // The last screen stays until the player asks for a new game.
    $('game-over').hidden = !game.over;
    gameTerminal.showHint();
    if (game.over) reader.gameEnded();
  },
});

game.keptGame = new KeptGame({
  offer: $('kept-game'),
  continueButton: $('kept-continue'),
  discardButton: $('kept-discard'),
  input,
  saves,
  continues,
  note,
  texts: () => language.texts,
  afterControl: backToTheGame,
});

game.recording = new GameRecording({
  button: $('recording'),
  notes: $('notes'),
  texts: () => language.texts,
  afterControl: backToTheGame,
});

$('restart').addEventListener('click', () => {
  game.restart();
  gameTerminal.focus();
});
// Only Enter (or a click) starts the new game: a stray Space does not.
for (const type of ['keydown', 'keyup']) {
  $('restart').addEventListener(type, (event) => {
    if (event.key === ' ') event.preventDefault();
  });
}

// ---- Beside the terminal ----

function showNames() {
  gameTerminal.terminal.textarea.setAttribute(
    'aria-label', accessibleName(language.language, 'terminal'));
}
showNames();

function showSwitch() {
  for (const code of ['de', 'en']) {
    $('language-' + code).setAttribute('aria-pressed', String(code === language.language));
  }
}
for (const code of ['de', 'en']) {
  $('language-' + code).addEventListener('click', () => {
    language.switchTo(code);
    backToTheGame();
  });
}
language.onChange(() => {
  showSwitch();
  showNames();
});
showSwitch();
if (language.ignored !== undefined) {
  const texts = language.texts;
  note(texts.ignored('lang', language.ignored, texts.expected.lang), 'bad');
}

// The guide's code comes when the guide is first opened.
let guide = null;
$('guide').addEventListener('toggle', () => {
  if (!guide) {
    guide = import('./guide.js').then(({ setUpGuide }) =>
      setUpGuide($('guide'), $('guide-text'), language));
  }
  backToTheGame();
});

// The site's files are cached for play without a network once the game
// first waits for the player, so that caching never slows the start.
let caching = null;
function cacheTheSite() {
  gameTerminal.useUnicode11();
  if (!caching) caching = import('./site_cache.js').then(({ cacheTheSite }) => cacheTheSite());
}

$('full-screen').addEventListener('click', () => {
  toggleFullScreen();
  backToTheGame();
});

const reader = new Reader({
  gameTerminal,
  input,
  language,
  parameters,
  readerSwitch: $('reader'),
  log: $('reader-log'),
  description: $('terminal-description'),
  gameOver: $('game-over').querySelector('p'),
  restart: $('restart'),
  offers: [$('kept-game')],
  afterChange: backToTheGame,
});

// The terminal follows the visual viewport: with a phone's keyboard open,
// the page is as high as what is left, so that the prompt and the menu
// above it stay in view.
if (window.visualViewport) {
  const viewport = window.visualViewport;
  const follow = () => {
    document.documentElement.style.setProperty('--visible-height', viewport.height + 'px');
    if (touch && gameTerminal.hasFocus()) {
      $('terminal').scrollIntoView({ block: 'end' });
      gameTerminal.terminal.scrollToBottom();
    }
  };
  viewport.addEventListener('resize', follow);
  follow();
}

// ---- Start ----

gameTerminal.focus();
holdTheGame(() => note(language.texts.busy, 'bad')).then(() => game.start());

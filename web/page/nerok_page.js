// The page of Nerok's web edition: the parts, wired together. The game
// itself is the module (nerok.js, nerok.wasm), run by game_run.js; the
// page's head (early.js) has already begun compiling it and claiming the
// saved game.

import { GameRun, holdTheGame } from './game_run.js';
import { InputQueue } from './input.js';
import { KeptGame } from './kept_game.js';
import { LANGUAGES, PageLanguage } from './language.js';
import { Notes } from './notes.js';
import { setUpPace } from './pace.js';
import { GameRecording } from './recording.js';
import { accessibleName } from './page_texts.js';
import { setUpPhonePage } from './phone_page.js';
import { Reader, readerWanted } from './reader.js';
import { Saves, continues } from './saves.js';
import { GameTerminal, toggleFullScreen } from './terminal.js';
import { followViewport, isTouchDevice, setUpTouch } from './touch.js';

const $ = (id) => document.getElementById(id);
const parameters = new URLSearchParams(window.location.search);
const language = new PageLanguage(parameters);
const touch = isTouchDevice();
const notes = new Notes($('notes'));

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
followViewport(gameTerminal, touch);

// After any control of the page the keys go to the game again.
function backToTheGame() {
  if (game && game.running) gameTerminal.focus();
}
setUpPhonePage({ touch, afterControl: backToTheGame });

const saves = new Saves({
  download: $('download'),
  upload: $('upload'),
  chooser: $('upload-file'),
  notes,
  texts: () => language.texts,
  afterControl: backToTheGame,
});

const pace = setUpPace($('pace'), {
  parameters,
  setPace: (text) => (game ? game.setPace(text) : null),
  afterChange: backToTheGame,
});

const keptGame = new KeptGame({
  offer: $('kept-game'),
  continueButton: $('kept-continue'),
  discardButton: $('kept-discard'),
  input,
  saves,
  continues,
  notes,
  texts: () => language.texts,
  afterControl: backToTheGame,
});
// An upload replaces the kept game as well as the save.
saves.onTaken = () => keptGame.show(false);

game = new GameRun({
  input,
  gameTerminal,
  saves,
  keptGame,
  language,
  pace,
  parameters,
  notes,
  onWaiting: cacheTheSite,
  onStateChange: (state) => {
    // The last screen stays until the player asks for a new game.
    $('game-over').hidden = !game.over;
    gameTerminal.showHint();
    if (game.over) reader.gameEnded();
  },
});

game.recording = new GameRecording({
  button: $('recording'),
  notes,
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
  for (const code of LANGUAGES) {
    $('language-' + code).setAttribute('aria-pressed', String(code === language.language));
  }
}
for (const code of LANGUAGES) {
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
  notes.show('lang', texts.ignored('lang', language.ignored, texts.expected.lang), 'bad');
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

// ---- Start ----

gameTerminal.focus();
holdTheGame(() => notes.show('busy', language.texts.busy, 'bad')).then(() => game.start());

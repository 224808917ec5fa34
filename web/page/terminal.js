// The terminal widget: its colours, its size (it fits its box), the focus
// and the hint shown while the focus is elsewhere, Alt+Enter, Tab, and the
// marks the game writes where its answer to a key begins.

import { Terminal } from './xterm/xterm.mjs';
import { FitAddon } from './xterm/addon-fit.mjs';
import { Unicode11Addon } from './xterm/addon-unicode11.mjs';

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

// The private command (OSC 7301) that the web console writes where the
// text after a key the game has taken begins.
const KEY_TAKEN = 7301;

const FONT_SIZE = 16;
// While the intro's title is shown (the module says how wide it is), the
// font shrinks on a narrow screen until it fits.
const SMALLEST_FONT = 6;
// Colours that the game sets are shown lighter where they would be hard to
// read on their background: bright blue on black.
const MINIMUM_CONTRAST = 4.5;

export class GameTerminal {
  constructor(box, hint, { screenReaderMode, gameRuns }) {
    this.box = box;
    this.hint = hint;
    this.gameRuns = gameRuns;
    this.hardwareKeyListeners = [];
    this.markListeners = [];
    this.mark = null; // { marker, column }
    this.refocusing = false;
    const terminal = new Terminal({
      allowProposedApi: true, // for the Unicode 11 widths below
      convertEol: true,
      cursorBlink: false,
      fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
      fontSize: FONT_SIZE,
      scrollback: 5000,
      minimumContrastRatio: MINIMUM_CONTRAST,
      screenReaderMode,
      theme: Object.assign({}, PALETTE, {
        background: '#000000',
        foreground: '#aaaaaa',
        cursor: '#aaaaaa',
        cursorAccent: '#000000',
        selectionBackground: '#555555',
      }),
    });
    this.terminal = terminal;
    // Characters take the columns of Unicode 11, as the game's line editor
    // counts them (webColumnsOf in the module).
    terminal.loadAddon(new Unicode11Addon());
    terminal.unicode.activeVersion = '11';
    this.fit = new FitAddon();
    terminal.loadAddon(this.fit);
    terminal.open(box);
    terminal.textarea.setAttribute('aria-label', box.getAttribute('aria-label') || 'Nerok');
    this.fitNow();
    // The widget follows its box: the window's size, the key bar and the
    // visual viewport while a phone's keyboard is open.
    new ResizeObserver(() => this.fitNow()).observe(box);

    terminal.parser.registerOscHandler(KEY_TAKEN, () => {
      this.setMark();
      return true;
    });
    terminal.attachCustomKeyEventHandler((event) => this.keyEvent(event));

    terminal.textarea.addEventListener('focus', () => this.showHint());
    terminal.textarea.addEventListener('blur', () => this.showHint());
    hint.addEventListener('click', () => this.focus());
  }

  keyEvent(event) {
    // Tab and Shift+Tab go to the page's controls; the game takes no Tab.
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return false;
    if (event.type === 'keydown') {
      // Alt+Enter switches the page to full screen and back, as the intro
      // promises; the game still gets the key, as from a terminal.
      if (event.altKey && event.key === 'Enter') toggleFullScreen();
      // A phone's keyboard sends its keys as "Unidentified" (229).
      if (event.key !== 'Unidentified' && event.keyCode !== 229) {
        for (const listener of this.hardwareKeyListeners) listener();
      }
    }
    return true;
  }

  onHardwareKey(listener) {
    this.hardwareKeyListeners.push(listener);
  }

  // Called after a mark has been set.
  onMark(listener) {
    this.markListeners.push(listener);
  }

  setMark() {
    const buffer = this.terminal.buffer.active;
    if (this.mark) this.mark.marker.dispose();
    const marker = this.terminal.registerMarker(0);
    this.mark = marker ? { marker, column: buffer.cursorX } : null;
    for (const listener of this.markListeners) listener();
  }

  // The first line the game printed after it last took a key: the line
  // of the mark, or the one after it when the mark is not at a line's start.
  firstLineSinceKey() {
    if (!this.mark || this.mark.marker.isDisposed || this.mark.marker.line < 0) return 0;
    return this.mark.marker.line + (this.mark.column === 0 ? 0 : 1);
  }

  // The text of a line of the buffer (0 = the oldest kept).
  line(index) {
    const line = this.terminal.buffer.active.getLine(index);
    return line ? line.translateToString(true) : '';
  }

  lineCount() {
    return this.terminal.buffer.active.length;
  }

  // A new game on a clean screen.
  reset() {
    if (this.mark) this.mark.marker.dispose();
    this.mark = null;
    this.terminal.reset();
  }

  fitNow() {
    if (this.box.clientWidth === 0) return;
    this.fit.fit();
  }

  // While the title is shown the font shrinks, on a narrow screen, until
  // the title fits; afterwards it is the normal size again. The lines
  // written in the small font go then: the widget would break them anew
  // at any character, not at blanks as the game does.
  fitTitle(shown, columns = 0) {
    const options = this.terminal.options;
    if (!shown) {
      if (options.fontSize !== FONT_SIZE) {
        this.terminal.clear();
        options.fontSize = FONT_SIZE;
        this.fitNow();
      }
      return;
    }
    // The width of a column follows the font's size: one guess from the
    // normal size, then smaller steps only if it fell short.
    const normal = this.fit.proposeDimensions();
    if (!normal || normal.cols >= columns) return;
    let size = Math.floor((FONT_SIZE * normal.cols * 2) / columns) / 2;
    for (; size >= SMALLEST_FONT; size -= 0.5) {
      options.fontSize = size;
      const proposed = this.fit.proposeDimensions();
      if (!proposed || proposed.cols >= columns) break;
    }
    this.fitNow();
  }

  focus() {
    this.terminal.focus();
  }

  hasFocus() {
    return document.activeElement === this.terminal.textarea;
  }

  // Takes the focus away and gives it back, within a tap, so that a phone
  // opens its keyboard (a focused field does not open it again).
  refocus() {
    this.refocusing = true;
    this.terminal.textarea.blur();
    this.terminal.focus();
    this.refocusing = false;
  }

  // The hint lies over the terminal (it never changes its size) and shows
  // only while a game runs and the focus is elsewhere.
  showHint() {
    if (this.refocusing) return;
    this.hint.hidden = this.hasFocus() || !this.gameRuns();
  }
}

// The screen reader mode: on with ?reader=1 or the checkbox beside the
// terminal, whose choice the browser remembers. The terminal's accessible
// description points to the checkbox.
const READER_SETTING = 'nerok-bildschirmleser';

export function setUpReader(gameTerminal, checkbox, description, afterChange) {
  const textarea = gameTerminal.terminal.textarea;
  textarea.setAttribute('aria-describedby', description.id);
  checkbox.checked = gameTerminal.terminal.options.screenReaderMode;
  checkbox.addEventListener('change', () => {
    gameTerminal.terminal.options.screenReaderMode = checkbox.checked;
    try {
      localStorage.setItem(READER_SETTING, checkbox.checked ? '1' : '0');
    } catch (error) {
      // Not remembered, but on for now.
    }
    afterChange();
  });
}

// Whether the screen reader mode is wanted as the page loads.
export function readerWanted(parameters) {
  try {
    if (parameters.get('reader') === '1') localStorage.setItem(READER_SETTING, '1');
    return localStorage.getItem(READER_SETTING) === '1';
  } catch (error) {
    return parameters.get('reader') === '1';
  }
}

export function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.documentElement.requestFullscreen().catch(() => {});
}

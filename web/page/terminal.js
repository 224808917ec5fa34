// The terminal widget: its colours, its size (it fits its box), the focus
// and the hint shown while the focus is elsewhere, Alt+Enter, Tab, and the
// marks the game writes where its answer to a key begins.

import { Terminal } from './xterm/xterm.mjs';
import { FitAddon } from './xterm/addon-fit.mjs';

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
// Empty lines after which the title's font gives way (see write): at most
// these many, and at least these many when the text goes on.
const LONG_EMPTY_RUN = 40;
const SHORT_EMPTY_RUN = 8;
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
    this.titleRun = null; // empty lines in a row while the title's font is on
    this.normalColumns = 0; // the width in the normal font, while the title's is on
    this.columnsAhead = null; // the width from the next font change on
    this.refocusing = false;
    const terminal = new Terminal({
      allowProposedApi: true, // for the Unicode 11 widths (useUnicode11)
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
    this.unicode11 = null;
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

  // Characters take the columns of Unicode 11, as the game's line editor
  // counts them (webColumnsOf in the module). The tables come once the game
  // first waits for the player, so as not to slow the first screen, which
  // is all ASCII; a name is typed only later.
  useUnicode11() {
    if (!this.unicode11) {
      this.unicode11 = import('./xterm/addon-unicode11.mjs').then(({ Unicode11Addon }) => {
        this.terminal.loadAddon(new Unicode11Addon());
        this.terminal.unicode.activeVersion = '11';
      });
    }
    return this.unicode11;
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
    this.titleRun = null;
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
    this.normalColumns = normal.cols;
    let size = Math.floor((FONT_SIZE * normal.cols * 2) / columns) / 2;
    for (; size >= SMALLEST_FONT; size -= 0.5) {
      options.fontSize = size;
      const proposed = this.fit.proposeDimensions();
      if (!proposed || proposed.cols >= columns) break;
    }
    this.fitNow();
    this.titleRun = 0;
  }

  // The game's output. While the title's small font is on, the run of
  // empty lines after the title brings the normal font back, once the
  // title has left the screen or the run is long: the screen is empty
  // then. The widget parses what it is given later, so the font changes
  // once the run has been parsed; the game learns the new width at once
  // (columns), and wraps the text after the run for it (the module hands
  // such a run over before that text).
  write(bytes) {
    if (this.titleRun === null) {
      this.terminal.write(bytes);
      return;
    }
    const enough = Math.min(this.terminal.rows - 1, LONG_EMPTY_RUN);
    let end = -1; // where the run that brings the normal font back ends
    for (let i = 0; i < bytes.length && end < 0; i++) {
      const byte = bytes[i];
      if (byte === 0x0a) {
        if (++this.titleRun >= enough) end = i + 1;
      } else if (byte !== 0x0d) {
        if (this.titleRun >= SHORT_EMPTY_RUN) end = i;
        else this.titleRun = 0;
      }
    }
    if (end < 0) {
      this.terminal.write(bytes);
      return;
    }
    this.titleRun = null;
    this.columnsAhead = this.normalColumns;
    this.terminal.write(bytes.subarray(0, end), () => {
      this.columnsAhead = null;
      this.fitTitle(false);
    });
    this.terminal.write(bytes.subarray(end));
  }

  // The width the game wraps its text for.
  columns() {
    return this.columnsAhead ?? this.terminal.cols;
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

export function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.documentElement.requestFullscreen().catch(() => {});
}

// Reader mode, for players who hear the game through a screen reader. The
// page speaks for the game: each time the game starts to wait for the
// player, everything it has printed since it last took a key goes into one
// polite log region, in one piece and filtered for speech (speech.js); the
// screen itself never changes. The terminal field's description says what
// the game waits for, a key that the waiting menu ignores gets a short hint,
// and F2 repeats the last announcement. The terminal widget's own live
// region, which reads at most 20 lines and cuts the rest, is hidden from
// assistive technology.

import { Terminal } from './xterm/xterm.mjs';
import { READER } from './page_texts.js';
import { speechLines, wantedText } from './speech.js';

const READER_SETTING = 'nerok-bildschirmleser';
// Announcements kept in the log region; older ones go (silently).
const KEPT_ANNOUNCEMENTS = 30;
// The key that repeats the last announcement: one that no menu of the game
// uses and that browsers leave to the page.
const REPEAT_KEY = 'F2';

// Whether the player wants reader mode: ?reader=1 turns it on and is
// remembered, as is the switch.
export function readerWanted(parameters) {
  try {
    if (parameters.get('reader') === '1') localStorage.setItem(READER_SETTING, '1');
    return localStorage.getItem(READER_SETTING) === '1';
  } catch (error) {
    return parameters.get('reader') === '1';
  }
}

function rememberReader(on) {
  try {
    localStorage.setItem(READER_SETTING, on ? '1' : '0');
  } catch (error) {
    // Not remembered, but on for now.
  }
}

export class Reader {
  constructor({ gameTerminal, input, language, parameters, readerSwitch, log, description,
                gameOver, restart, offers = [], afterChange }) {
    Object.assign(this, { gameTerminal, input, language, log, description, gameOver, restart });
    this.terminal = gameTerminal.terminal;
    this.readerSwitch = readerSwitch;
    // The lines of the last announcement of the game's text, as shown, and
    // the mark of the key taken before them.
    this.announcedLines = [];
    this.announcedMark = undefined;
    this.last = null; // the last announcement's lines, for F2
    // The last wait described; kept while the game runs on.
    this.lastWanted = null;

    this.terminal.textarea.setAttribute('aria-describedby', description.id);
    readerSwitch.checked = readerWanted(parameters);
    this.apply();
    readerSwitch.addEventListener('change', () => {
      rememberReader(readerSwitch.checked);
      this.apply();
      this.announcedLines = [];
      if (this.on) this.announceWaiting(true);
      afterChange();
    });
    language.onChange(() => this.showTexts());

    input.onWanted((wanted) => {
      if (!wanted) return;
      this.lastWanted = wanted;
      if (this.on && wanted.kind !== 'line') this.clearField();
      this.showTexts();
      this.announceWaiting(false);
    });
    input.onPush((typed, wanted) => this.typed(typed, wanted));
    // An offer beside the terminal (the kept game), read out as it shows:
    // its text and its buttons.
    for (const offer of offers) {
      new MutationObserver(() => {
        if (this.on && !offer.hidden) {
          this.speak(Array.from(offer.querySelectorAll('p, button'), (e) => e.textContent.trim()));
        }
      }).observe(offer, { attributes: true, attributeFilter: ['hidden'] });
    }
    // F2 anywhere on the page, before the terminal widget makes it a key
    // for the game.
    document.addEventListener(
      'keydown',
      (event) => {
        if (!this.on || event.key !== REPEAT_KEY) return;
        if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
        event.preventDefault();
        event.stopPropagation();
        this.repeat();
      },
      true,
    );
  }

  get on() {
    return this.readerSwitch.checked;
  }

  get texts() {
    return READER[this.language.language];
  }

  // The widget's mode follows the switch; its live region stays hidden.
  apply() {
    this.terminal.options.screenReaderMode = this.on;
    const regions = this.gameTerminal.box.querySelectorAll('.xterm-accessibility .live-region');
    for (const region of regions) region.setAttribute('aria-hidden', 'true');
    this.showTexts();
  }

  showTexts() {
    const texts = this.texts;
    Terminal.strings.tooMuchOutput = texts.tooMuchOutput;
    Terminal.strings.promptLabel = texts.promptLabel;
    if (!this.on) this.description.textContent = texts.off;
    else if (this.lastWanted) {
      this.description.textContent = wantedText(this.lastWanted, texts) + '. ' + texts.repeat;
    } else this.description.textContent = texts.repeat;
  }

  // The lines the game has printed since it last took a key, as shown.
  linesSinceKey() {
    const buffer = this.terminal.buffer.active;
    const last = buffer.baseY + buffer.cursorY;
    const lines = [];
    for (let i = this.gameTerminal.firstLineSinceKey(); i <= last; i++) {
      lines.push(this.gameTerminal.line(i));
    }
    return lines;
  }

  // Once the terminal has shown all the game has written: the text since
  // the game last took a key. When part of it has been announced at an
  // earlier wait (a key the menu ignored, a character of a typed line),
  // only the lines added since then, and nothing at all while a line is
  // typed: the screen reader speaks the typed characters itself. `whole`
  // announces all of it.
  announceWaiting(whole) {
    this.terminal.write('', () => {
      const wanted = this.input.wanted;
      if (!wanted || !this.on) return;
      const mark = this.gameTerminal.mark;
      const lines = this.linesSinceKey();
      let fresh = lines;
      const before = this.announcedLines;
      if (!whole && mark === this.announcedMark && before.length > 0 &&
          before.slice(0, -1).every((line, i) => lines[i] === line)) {
        fresh = wanted.kind === 'line' ? [] : lines.slice(before.length);
      }
      this.announcedLines = lines;
      this.announcedMark = mark;
      this.announce(speechLines(fresh, this.texts.signs));
    });
  }

  // The end of a game: what it printed last, then that it is over and the
  // button for a new one, which has the focus at once.
  gameEnded() {
    // The next game's first wait describes itself.
    this.lastWanted = null;
    this.showTexts();
    if (!this.on) return;
    this.terminal.write('', () => {
      const lines = speechLines(this.linesSinceKey(), this.texts.signs);
      lines.push(this.gameOver.textContent.trim(), this.restart.textContent.trim());
      this.announce(lines);
      if (!this.restart.closest('[hidden]')) this.restart.focus();
    });
  }

  // A key pressed while the game waits at a menu that has no such key.
  typed(typed, wanted) {
    if (this.on && wanted && wanted.kind === 'choice' && typeof typed === 'string') {
      const ignored = ![...typed].some((key) => wanted.keys.includes(key)) &&
        !wanted.keys.includes(typed);
      if (ignored) {
        const lower = typed.toLowerCase();
        const texts = this.texts;
        this.speak(wanted.keys.includes(lower)
          ? [texts.lowerCase(lower)]
          : [texts.wrongKey + ' ' + wantedText(wanted, texts) + '.']);
      }
    }
    // The terminal field keeps the characters of a typed line (the screen
    // reader reads them back), and nothing the game has taken: a menu's
    // key, a line once Enter ended it, a line that Escape cleared.
    // (A key typed while the game is busy belongs to the last wait.)
    const current = wanted || this.lastWanted;
    if (this.on && !(current && current.kind === 'line' && typed !== '\x1b')) {
      // After the browser has put the key into the field.
      setTimeout(() => this.clearField(), 0);
    }
  }

  clearField() {
    this.terminal.textarea.value = '';
  }

  repeat() {
    if (this.input.wanted) this.announceWaiting(true);
    else if (this.last) this.speak(this.last);
  }

  announce(lines) {
    if (lines.length === 0) return;
    this.last = lines;
    this.speak(lines);
  }

  // One announcement: one entry of the log, a paragraph a line.
  speak(lines) {
    const entry = document.createElement('div');
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      entry.append(p);
    }
    this.log.append(entry);
    while (this.log.childElementCount > KEPT_ANNOUNCEMENTS) this.log.firstElementChild.remove();
  }
}

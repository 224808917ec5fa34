// What the player types, from every source (the terminal widget, the key
// bar, a tapped menu line), one entry per input, until the game takes it;
// and what the game waits for. No DOM here: the node test uses it as the
// page does.

const encoder = new TextEncoder();

// A line of a menu: its key, then " - " ("1 - Ja.", "K - Kommunikation").
const MENU_LINE = /^([0-9A-Za-z]) - /;

/**
 * What the game waits for, as the module says it.
 * @typedef {Object} Wanted
 * @property {'key' | 'choice' | 'line'} kind  any key, one of a menu's keys, or a typed line
 * @property {string[]} keys  the menu's keys, for 'choice'
 */

export class InputQueue {
  constructor() {
    /** @type {Uint8Array[]} */
    this.typed = [];
    this.waiter = null;
    /** @type {Wanted | null} while the game waits for the player */
    this.wanted = null;
    this.open = false; // a game takes input
    this.waited = false; // the game has waited for the player at least once
    this.listeners = [];
    this.pushListeners = [];
  }

  // Called with the Wanted (or null) whenever it changes.
  onWanted(listener) {
    this.listeners.push(listener);
  }

  // Called with each input, and the Wanted the game waited for as it came
  // (null when it was not waiting).
  onPush(listener) {
    this.pushListeners.push(listener);
  }

  // A new game: nothing typed, nothing waited for.
  start() {
    this.typed = [];
    this.waiter = null;
    this.open = true;
    this.waited = false;
    this.setWanted(null);
  }

  // The game has ended: input goes nowhere.
  close() {
    this.open = false;
    this.typed = [];
    this.waiter = null;
    this.setWanted(null);
  }

  // One input: a key press or a paste, as text or as UTF-8 bytes.
  push(input) {
    if (!this.open || input === '' || input.length === 0) return;
    this.typed.push(typeof input === 'string' ? encoder.encode(input) : input);
    const wanted = this.waiter ? this.wanted : null;
    if (this.waiter) {
      const wake = this.waiter;
      this.waiter = null;
      this.setWanted(null);
      wake();
    }
    for (const listener of this.pushListeners) listener(input, wanted);
  }

  /** @param {Wanted} wanted */
  waitForTyping(wanted) {
    this.waited = true;
    if (this.typed.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      this.waiter = resolve;
      this.setWanted(wanted);
    });
  }

  typedSize() {
    return this.typed.length > 0 ? this.typed[0].length : 0;
  }

  takeTyped() {
    return this.typed.shift();
  }

  setWanted(wanted) {
    this.wanted = wanted;
    for (const listener of this.listeners) listener(wanted);
  }
}

// The key that a tap on the line sends while the game waits as `wanted`, or
// null when the line does not respond: only a menu line, only while the
// game waits for a key, and for a menu only one of its keys (a letter as
// the lowercase letter the game takes).
export function menuKeyOf(line, wanted) {
  if (!wanted || wanted.kind === 'line') return null;
  const found = MENU_LINE.exec(line);
  if (!found) return null;
  const lower = found[1].toLowerCase();
  if (wanted.kind === 'key') return lower;
  if (wanted.keys.includes(lower)) return lower;
  if (wanted.keys.includes(found[1])) return found[1];
  return null;
}

// The lines that respond to a tap, as a map from their index to their key:
// those from `first` on (the first line the game printed after it last
// took a key), so that an older menu further up never answers the one now
// waiting. A menu line that the game broke to the screen's width (when
// `columns` is given) responds on every row: a row continues the one
// above when its first word would not have fitted there.
export function tappableLines(lines, first, wanted, columns = 0) {
  const keys = new Map();
  let key = null;
  for (let i = Math.max(0, first); i < lines.length; i++) {
    const line = lines[i];
    const word = line.split(' ')[0];
    const continues =
      key !== null &&
      word !== '' &&
      columns > 0 &&
      !MENU_LINE.test(line) &&
      lines[i - 1].length + 1 + word.length > columns;
    key = continues ? key : menuKeyOf(line, wanted);
    if (key !== null) keys.set(i, key);
  }
  return keys;
}

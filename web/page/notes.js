// The notes below the terminal. Each says one thing, under a name of its
// own: said again, it takes the old note's place; once what it says no
// longer holds (a later save worked, the game began), it is cleared.

// Notes that hold for the whole visit, whatever the games do.
const LASTING = new Set(['lang', 'seed', 'speed', 'noStorage']);

export class Notes {
  constructor(box) {
    this.box = box;
    /** @type {Map<string, HTMLElement>} */
    this.shown = new Map();
  }

  // kind: 'bad', 'good' or nothing; controls (a button) follow the text.
  show(name, text, kind, ...controls) {
    let p = this.shown.get(name);
    if (!p) {
      p = document.createElement('p');
      this.shown.set(name, p);
    }
    p.replaceChildren(text, ...controls);
    p.className = kind || '';
    // The newest at the end, where it is read.
    this.box.append(p);
  }

  clear(...names) {
    for (const name of names) {
      this.shown.get(name)?.remove();
      this.shown.delete(name);
    }
  }

  // A new game: what the last one left behind no longer holds.
  newGame() {
    this.clear(...[...this.shown.keys()].filter((name) => !LASTING.has(name)));
  }
}

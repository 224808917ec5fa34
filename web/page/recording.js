// The recording of the game in play, for a bug report: the module hands
// over its lines as the game goes (see src/web/browser_recording.cpp), in
// the format of the terminal's NEROK_RECORD file, and they are kept here in
// memory, never stored or sent. "Aufzeichnung herunterladen" saves them as
// a file at any time during a game and after its end, which
// `nerok --replay FILE` plays in a terminal. A game that fails offers it
// with the note that says so.

const FILE_NAME = 'nerok.rec';

export class GameRecording {
  constructor({ button, notes, texts, afterControl }) {
    Object.assign(this, { button, notes, texts });
    // The lines of the current game, or of the last one once it is over.
    this.lines = [];
    this.button.disabled = true;
    this.button.addEventListener('click', () => {
      this.download();
      afterControl();
    });
  }

  // A new game begins: the last one's recording goes.
  begin() {
    this.lines = [];
    this.button.disabled = true;
  }

  // Lines of the game's recording, each ended by a line feed; the first
  // holds the head.
  add(text) {
    this.lines.push(text);
    this.button.disabled = false;
  }

  get text() {
    return this.lines.join('');
  }

  download() {
    if (this.lines.length === 0) return;
    const url = URL.createObjectURL(new Blob([this.text], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = FILE_NAME;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The game ended by a fault: a note below the one that says so offers
  // the recording, with a button of its own.
  offerForReport() {
    if (this.lines.length === 0) return;
    const texts = this.texts();
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = texts.reportButton;
    button.addEventListener('click', () => this.download());
    this.notes.show('report', texts.reportOffer + ' ', 'bad report', button);
  }
}

// The page's own texts in its two languages. The game's texts are the
// module's (German, or English from its catalog); these are only the labels
// and notes around the terminal. The German labels are the ones in
// index.html: each element marked data-text gets its English text from
// LABELS here, and its German one back from the page as it was loaded.

// Labels of index.html, by their data-text name. Some hold links.
const LABELS = {
  description: 'Nerok: a turn-based space adventure in text, right in the browser',
  focusHint: 'Click in the game to play on.',
  focusHintTouch: 'Tap the game to play on.',
  gameOver: 'The game is over.',
  restart: 'Start a new game',
  keptGame: 'An interrupted game was kept.',
  keptContinue: 'Continue the interrupted game',
  keptDiscard: 'Discard',
  intro: 'A turn-based space adventure in text, played with the keyboard.',
  introTouch:
    'A turn-based space adventure in text. Tap a menu line to choose it, or use the keys ' +
    'below the game. For a name or a number, tap the game (or “Keyboard”) and type.',
  swipeTip: 'Swipe over the game to see older lines.',
  understood: 'Got it',
  pageControls: 'Settings',
  keys: 'Keys',
  next: 'Continue',
  backspace: 'Backspace',
  escape: 'Escape',
  keyboard: 'Keyboard',
  fullScreen: 'Full screen',
  pace: 'Speed',
  paceNormal: 'normal',
  paceFast: 'fast',
  paceInstant: 'instant',
  download: 'Download the saved game',
  upload: 'Load a saved game',
  recording: 'Download recording',
  reader: 'Screen reader',
  readerAbout: 'Reads out what the game writes and what it waits for.',
  languageNote: 'The language applies from the next game start.',
  guide: 'Tips for new captains',
  about:
    'Nerok is free software (<a href="LICENSE.txt">MIT license</a>). ' +
    'The terminal in the browser is xterm.js (<a href="xterm/LICENSE.txt">MIT license</a>, ' +
    '<a href="xterm/addon-fit-LICENSE.txt">fit addon</a>, ' +
    '<a href="xterm/addon-unicode11-LICENSE.txt">Unicode 11 addon</a>).',
};

// Names for assistive technology, set as attributes.
const NAMES = {
  de: { terminal: 'Spielfeld' },
  en: { terminal: 'Game' },
};

// Notes below the terminal.
export const NOTES = {
  de: {
    // What the parameter takes, with the range the game gives for it.
    expected: {
      speed: (range) =>
        'eine Zahl von ' + range.lowest + ' bis ' + range.highest +
        '; das Spiel läuft im normalen Tempo',
      seed: (range) =>
        'eine ganze Zahl von ' + range.lowest + ' bis ' + range.highest +
        '; der Zufall beginnt mit der Uhrzeit',
      lang: '„de“ oder „en“; die Sprache folgt dem Browser',
    },
    ignored: (name, value, expected) =>
      '?' + name + '=' + value + ' wurde nicht übernommen (erwartet: ' + expected + ').',
    noStorage:
      'Der Browser lässt das Spiel nichts speichern: „9“ meldet, dass nicht gespeichert wurde, ' +
      'und kein gespeicherter Spielstand lässt sich fortsetzen.',
    storageRefused:
      'Der Browser hat das Speichern abgelehnt, vielleicht weil sein Speicher voll ist. ' +
      'Das Spiel geht weiter; „9“ sagt jedes Mal, ob gespeichert wurde.',
    unreadable: 'Der gespeicherte Spielstand konnte nicht gelesen werden.',
    noSave: 'Es ist noch kein Spielstand gespeichert.',
    refused: (file) =>
      '„' + file + '“ ist kein Spielstand, der sich fortsetzen lässt. ' +
      'Der gespeicherte Spielstand bleibt erhalten.',
    notStored: 'Der Spielstand konnte nicht gespeichert werden.',
    taken: (file) =>
      'Spielstand aus „' + file + '“ übernommen. Wähle im Startmenü „0“, um ihn fortzusetzen.',
    failed: (error) => 'Das Spiel konnte nicht geladen werden: ' + error,
    stopped: (error) => 'Das Spiel wurde wegen eines Fehlers beendet: ' + error,
    reportOffer:
      'Für einen Fehlerbericht hilft die Aufzeichnung dieses Spiels (sie enthält die ' +
      'getippten Tasten und Namen):',
    reportButton: 'Aufzeichnung herunterladen',
    uploadWhen:
      'Einen Spielstand kannst du im Startmenü laden oder wenn das Spiel zu Ende ist.',
    busy:
      'Nerok läuft schon in einem anderen Tab oder Fenster dieses Browsers. ' +
      'Damit die beiden Spiele sich nicht gegenseitig den Spielstand überschreiben, ' +
      'beginnt das Spiel hier erst, wenn das andere geschlossen ist.',
    noEnglish: 'Die englischen Texte konnten nicht geladen werden; das Spiel läuft auf Deutsch.',
    keptNotStored:
      'Der Browser hat das laufende Spiel nicht für eine Unterbrechung aufbewahrt; ' +
      'es geht weiter, und „9“ speichert wie immer.',
  },
  en: {
    expected: {
      speed: (range) =>
        'a number from ' + range.lowest + ' to ' + range.highest +
        '; the game runs at its normal pace',
      seed: (range) =>
        'a whole number from ' + range.lowest + ' to ' + range.highest +
        '; chance starts from the clock',
      lang: '"de" or "en"; the language follows the browser',
    },
    ignored: (name, value, expected) =>
      '?' + name + '=' + value + ' was not taken (expected: ' + expected + ').',
    noStorage:
      'The browser lets the game store nothing: "9" reports that the game was not saved, ' +
      'and no saved game can be continued.',
    storageRefused:
      'The browser refused to store the game, perhaps because its storage is full. ' +
      'The game goes on; "9" says each time whether it was saved.',
    unreadable: 'The saved game could not be read.',
    noSave: 'No game has been saved yet.',
    refused: (file) =>
      '"' + file + '" is not a saved game that can be continued. The stored one is kept.',
    notStored: 'The saved game could not be stored.',
    taken: (file) =>
      'Saved game taken from "' + file + '". Choose "0" in the start menu to continue it.',
    failed: (error) => 'The game could not be loaded: ' + error,
    stopped: (error) => 'The game was ended by an error: ' + error,
    reportOffer:
      'For a bug report, the recording of this game helps (it holds the keys and names ' +
      'typed):',
    reportButton: 'Download recording',
    uploadWhen: 'A saved game can be loaded in the start menu or once the game is over.',
    busy:
      'Nerok is already running in another tab or window of this browser. ' +
      'So that the two games do not overwrite each other\'s saved game, ' +
      'the game here starts once the other one is closed.',
    noEnglish: 'The English texts could not be loaded; the game is in German.',
    keptNotStored:
      'The browser did not keep the running game for an interruption; ' +
      'it goes on, and "9" saves as always.',
  },
};

// Shows the page's labels in the language.
const german = new Map();
export function showLabels(language) {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    const name = element.dataset.text;
    const attribute = element.tagName === 'META' ? 'content' : 'innerHTML';
    if (!german.has(element)) german.set(element, element[attribute]);
    element[attribute] = language === 'en' ? LABELS[name] : german.get(element);
  }
}

export function accessibleName(language, what) {
  return NAMES[language][what];
}

// What reader mode (reader.js) says itself, beside the game's text.
export const READER = {
  de: {
    off: 'Der Bildschirmleser-Modus ist aus, das Spiel wird nicht vorgelesen. ' +
      'Umschalt+Tab führt zum Schalter „Bildschirmleser“.',
    choice: (keys) => 'Taste wählen: ' + keys,
    through: (first, last) => first + ' bis ' + last,
    line: 'Antwort tippen, Enter bestätigt',
    key: 'Beliebige Taste drücken',
    repeat: 'F2 wiederholt die letzte Ansage.',
    wrongKey: 'Diese Taste gilt hier nicht.',
    lowerCase: (key) => 'Buchstaben klein tippen: ' + key + '.',
    tooMuchOutput: 'Zu viel Text zum Vorlesen; lies die Zeilen einzeln.',
    promptLabel: 'Eingabe',
    signs: { '+': 'plus', '-': 'minus', '*': 'mal' },
  },
  en: {
    off: 'Screen reader mode is off, the game is not read out. ' +
      'Shift+Tab leads to the “Screen reader” switch.',
    choice: (keys) => 'Choose a key: ' + keys,
    through: (first, last) => first + ' to ' + last,
    line: 'Type your answer, Enter confirms',
    key: 'Press any key',
    repeat: 'F2 repeats the last announcement.',
    wrongKey: 'That key does nothing here.',
    lowerCase: (key) => 'Type letters in lower case: ' + key + '.',
    tooMuchOutput: 'Too much text to read out; read the rows one by one.',
    promptLabel: 'Input',
    signs: { '+': 'plus', '-': 'minus', '*': 'times' },
  },
};

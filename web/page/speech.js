// The game's lines as a screen reader should speak them. What is drawn
// rather than written is left out: empty lines, lines with neither a letter
// nor a digit (frames, progress bars, rows of dots), and the big letters of
// a banner, which are spoken as the word they draw. A title of single words
// in capitals before such a banner ("WILLKOMMEN", "ZU") becomes one line with
// the banner's word ("Willkommen zu Nerok"). The signs of a sum between two
// numbers ("5 + 852 - 83 * 1", the jump's coordinates) are spoken as words,
// since screen readers leave out "-" and call "*" a star. And what the game
// waits for, in words. No DOM here: the node test uses
// it as the page does.

const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;
const TITLE_WORD = /^\p{Lu}{2,}$/u;
// The most title words that are joined with a banner's word.
const TITLE_WORDS = 3;

// A row of a banner: one piece with no blank, as wide as a word is not,
// without lower case letters, and with two drawing characters in a row
// somewhere (">--WWW--WW--", ">>>>>>").
export function isDrawing(line) {
  return (
    line.length >= 12 &&
    !/\s/.test(line) &&
    !/\p{Ll}/u.test(line) &&
    /[^\p{L}\p{N}]{2}/u.test(line)
  );
}

// The word the big letters of a banner draw: each letter is drawn with
// itself ("NNN", "EEEEE"), so a row read from left to right, each run of
// one letter counted once, names the letters its row crosses. The row that
// crosses the most names them all.
export function bannerWord(rows) {
  let word = '';
  for (const row of rows) {
    const letters = row.replace(/[^\p{L}]/gu, '').replace(/(\p{L})\1+/gu, '$1');
    if (letters.length > word.length) word = letters;
  }
  return word;
}

const capitalised = (word) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase();

// A sign between two numbers: " - " after a menu's key is followed by a word.
const SIGN = /(\d) +([-+*]) +(?=\d)/g;

/**
 * @param {string[]} lines  the lines as shown
 * @param {{'+': string, '-': string, '*': string}} [signs]  the words of a sum's signs
 * @returns {string[]} the lines to speak, none of them empty
 */
export function speechLines(lines, signs = null) {
  const spoken = [];
  // How many of the lines spoken last are title words.
  let titleWords = 0;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].trim();
    if (isDrawing(line)) {
      const rows = [line];
      while (i + 1 < lines.length && isDrawing(lines[i + 1].trim())) rows.push(lines[++i].trim());
      const word = bannerWord(rows);
      if (word === '') continue;
      const title = spoken.splice(spoken.length - titleWords, titleWords);
      const words = title.map((w, n) => (n === 0 ? capitalised(w) : w.toLowerCase()));
      spoken.push([...words, capitalised(word)].join(' '));
      titleWords = 0;
      continue;
    }
    if (!LETTER_OR_DIGIT.test(line)) continue;
    const said = (all, digit, sign) => `${digit} ${signs[sign]} `;
    spoken.push(signs ? line.replace(SIGN, said) : line);
    titleWords = TITLE_WORD.test(line) ? Math.min(titleWords + 1, TITLE_WORDS) : 0;
  }
  return spoken;
}

// A menu's keys as spoken: runs of three or more digits counted up as
// "1 bis 8", the rest one by one ("1 bis 8, 0, t").
export function keysText(keys, through) {
  const parts = [];
  for (let i = 0; i < keys.length; ) {
    let end = i;
    while (
      end + 1 < keys.length &&
      /^[0-9]$/.test(keys[end]) &&
      /^[0-9]$/.test(keys[end + 1]) &&
      Number(keys[end + 1]) === Number(keys[end]) + 1
    ) {
      end++;
    }
    if (end - i >= 2) {
      parts.push(through(keys[i], keys[end]));
      i = end + 1;
    } else {
      parts.push(keys[i]);
      i++;
    }
  }
  return parts.join(', ');
}

// What the game waits for, as the terminal field's description says it.
export function wantedText(wanted, texts) {
  if (wanted.kind === 'choice') return texts.choice(keysText(wanted.keys, texts.through));
  return wanted.kind === 'line' ? texts.line : texts.key;
}

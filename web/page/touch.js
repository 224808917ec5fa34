// Play without a hardware keyboard: a key bar under the terminal, menu
// lines that choose their key when tapped or clicked, a tap that goes on
// where any key would, a swipe through the terminal's history, and the
// phone's keyboard only when the game waits for a typed line (or the
// player asks for it). All of it only pushes keys into the input queue.

import { tappableLines } from './input.js';

// A finger may move this far between touching and lifting for a tap.
const TAP_SLOP = 12;
// A menu answers at most this many rows below its first line.
const MENU_ROWS = 200;

export function isTouchDevice() {
  return (
    (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ||
    navigator.maxTouchPoints > 0
  );
}

export function setUpTouch({ gameTerminal, input, keyBar, keyboardButton, touch }) {
  const terminal = gameTerminal.terminal;
  const box = gameTerminal.box;
  const textarea = terminal.textarea;
  let keyboardAsked = false;

  document.body.classList.toggle('touch', touch);
  // Shown on touch devices, and elsewhere until a hardware key is used.
  keyBar.hidden = false;
  gameTerminal.onHardwareKey(() => {
    if (!touch && !keyBar.hidden) keyBar.hidden = true;
  });

  // The phone's keyboard opens only for a typed line, or when asked for.
  function keyboardMode() {
    if (!touch) return;
    const wanted = input.wanted;
    textarea.inputMode = keyboardAsked || (wanted && wanted.kind === 'line') ? 'text' : 'none';
    keyboardButton.setAttribute('aria-pressed', String(keyboardAsked));
  }
  // Once the game waits for a key again after a typed line, the phone's
  // keyboard closes, so that the menu is in view again.
  let lineAsked = false;
  input.onWanted((wanted) => {
    if (wanted && wanted.kind === 'line') {
      lineAsked = true;
    } else if (wanted && lineAsked) {
      lineAsked = false;
      keyboardAsked = false;
      if (touch && gameTerminal.hasFocus()) {
        keyboardMode();
        gameTerminal.refocus();
      }
    }
    keyboardMode();
    highlight(null);
  });
  keyboardMode();

  for (const button of keyBar.querySelectorAll('button[data-key]')) {
    // The focus stays where it is: a button never opens the phone's keyboard.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      input.push(button.dataset.key);
      if (!gameTerminal.hasFocus()) gameTerminal.focus();
    });
  }
  keyboardButton.addEventListener('pointerdown', (event) => event.preventDefault());
  keyboardButton.addEventListener('click', () => {
    keyboardAsked = !keyboardAsked;
    keyboardMode();
    gameTerminal.refocus();
  });

  // ---- Tappable menu lines ----

  const mark = document.createElement('div');
  mark.className = 'tap-line';
  mark.hidden = true;
  box.append(mark);

  // The buffer line under a point of the screen and its top and height, or
  // null outside the rows.
  function rowAt(clientY) {
    const screen = box.querySelector('.xterm-screen');
    if (!screen) return null;
    const rect = screen.getBoundingClientRect();
    const height = rect.height / terminal.rows;
    const row = Math.floor((clientY - rect.top) / height);
    if (row < 0 || row >= terminal.rows) return null;
    const boxRect = box.getBoundingClientRect();
    return {
      line: terminal.buffer.active.viewportY + row,
      top: rect.top - boxRect.top - box.clientTop + row * height,
      left: rect.left - boxRect.left - box.clientLeft,
      width: rect.width,
      height,
    };
  }

  // The key of the line under the point, if it responds now.
  function keyAt(clientY) {
    const at = rowAt(clientY);
    if (!at || !input.wanted) return null;
    const first = Math.max(gameTerminal.firstLineSinceKey(), at.line - MENU_ROWS);
    if (at.line < first) return null;
    const lines = [];
    for (let i = first; i <= at.line; i++) lines.push(gameTerminal.line(i));
    const keys = tappableLines(lines, 0, input.wanted, terminal.cols);
    const last = lines.length - 1;
    return keys.has(last) ? { key: keys.get(last), at } : null;
  }

  function highlight(found, pressed = false) {
    box.classList.toggle('tappable', found !== null);
    if (!found) {
      mark.hidden = true;
      return;
    }
    mark.hidden = false;
    mark.classList.toggle('pressed', pressed);
    Object.assign(mark.style, {
      top: found.at.top + 'px',
      left: found.at.left + 'px',
      width: found.at.width + 'px',
      height: found.at.height + 'px',
    });
  }

  // A short sign on a line that looks like a menu's but does not respond
  // now (an older menu): the frame shows and goes, and no key is sent.
  let refusedTimer = 0;
  function refuse(clientY) {
    const at = rowAt(clientY);
    if (!at || !/^\s*[0-9A-Za-z] - /.test(gameTerminal.line(at.line))) return;
    highlight({ at });
    mark.classList.add('refused');
    clearTimeout(refusedTimer);
    refusedTimer = setTimeout(() => {
      mark.classList.remove('refused');
      highlight(null);
    }, 400);
  }

  let press = null;
  box.addEventListener('pointermove', (event) => {
    if (press) return;
    if (event.pointerType === 'mouse') highlight(keyAt(event.clientY));
  });
  box.addEventListener('pointerleave', () => {
    if (!press) highlight(null);
  });
  box.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    const found = keyAt(event.clientY);
    press = { x: event.clientX, y: event.clientY, found };
    if (found) highlight(found, true);
  });
  box.addEventListener('pointercancel', () => {
    press = null;
    highlight(null);
  });
  box.addEventListener('pointerup', (event) => {
    const begun = press;
    press = null;
    if (!begun) return;
    const still = Math.hypot(event.clientX - begun.x, event.clientY - begun.y) <= TAP_SLOP;
    const found = still ? keyAt(event.clientY) : null;
    const wanted = input.wanted;
    if (found && begun.found && found.at.line === begun.found.at.line) {
      input.push(found.key);
    } else if (still && event.pointerType !== 'mouse' && wanted && wanted.kind === 'key') {
      // A tap anywhere on the terminal goes on, as "Weiter" does.
      input.push(' ');
    } else if (still && touch && wanted && wanted.kind === 'line') {
      // A tap on the terminal while a line is asked for opens the keyboard.
      gameTerminal.refocus();
    } else if (still && wanted && wanted.kind === 'choice') {
      highlight(null);
      refuse(event.clientY);
      return;
    }
    highlight(event.pointerType === 'mouse' ? keyAt(event.clientY) : null);
  });
  terminal.onScroll(() => {
    if (!mark.classList.contains('refused')) highlight(null);
  });

  setUpSwipe(gameTerminal);
}

// ---- Swiping through the terminal's history ----

// A finger moved up or down over the terminal scrolls its lines, as the
// wheel does; the page itself stays where it is (no scrolling, no pull to
// refresh: the terminal's box takes no panning, see nerok_page.css). A
// swipe let go while moving runs on and slows down.
const FLING_DECAY = 0.95; // of the speed per frame of 1/60 s
const FLING_LEAST = 0.02; // rows per millisecond

function setUpSwipe(gameTerminal) {
  const terminal = gameTerminal.terminal;
  const box = gameTerminal.box;
  let swipe = null; // { id, y, rest, time, speed }
  let fling = 0;

  function rowHeight() {
    const screen = box.querySelector('.xterm-screen');
    const height = screen ? screen.getBoundingClientRect().height / terminal.rows : 0;
    return height > 0 ? height : 16;
  }

  // Scrolls by a distance in pixels (finger down: towards older lines);
  // the part of a row left over is kept for the next move.
  function scrollBy(pixels) {
    const height = rowHeight();
    const total = swipe.rest + pixels;
    const rows = Math.trunc(total / height);
    swipe.rest = total - rows * height;
    if (rows !== 0) terminal.scrollLines(-rows);
  }

  function stopFling() {
    if (fling) cancelAnimationFrame(fling);
    fling = 0;
  }

  box.addEventListener('touchstart', (event) => {
    stopFling();
    if (event.touches.length !== 1) {
      swipe = null;
      return;
    }
    const t = event.touches[0];
    swipe = { id: t.identifier, y: t.clientY, rest: 0, time: event.timeStamp, speed: 0 };
  }, { passive: true });

  box.addEventListener('touchmove', (event) => {
    if (!swipe) return;
    const t = Array.from(event.changedTouches).find((c) => c.identifier === swipe.id);
    if (!t) return;
    event.preventDefault();
    const moved = t.clientY - swipe.y;
    const elapsed = Math.max(1, event.timeStamp - swipe.time);
    swipe.speed = moved / elapsed;
    swipe.y = t.clientY;
    swipe.time = event.timeStamp;
    scrollBy(moved);
  }, { passive: false });

  box.addEventListener('touchend', (event) => {
    if (!swipe || event.touches.length > 0) return;
    const height = rowHeight();
    let speed = swipe.speed; // pixels per millisecond
    let last = performance.now();
    if (performance.now() - swipe.time > 100 || Math.abs(speed) / height < FLING_LEAST) {
      swipe = null;
      return;
    }
    const step = (now) => {
      const elapsed = Math.min(50, now - last);
      last = now;
      scrollBy(speed * elapsed);
      speed *= Math.pow(FLING_DECAY, elapsed / (1000 / 60));
      fling = Math.abs(speed) / height >= FLING_LEAST ? requestAnimationFrame(step) : 0;
    };
    fling = requestAnimationFrame(step);
  });
  box.addEventListener('touchcancel', () => {
    swipe = null;
  });
}

// The terminal follows the visual viewport: with a phone's keyboard open,
// the page is as high as what is left, so that the prompt and the menu
// above it stay in view.
export function followViewport(gameTerminal, touch) {
  if (!window.visualViewport) return;
  const viewport = window.visualViewport;
  const follow = () => {
    document.documentElement.style.setProperty('--visible-height', viewport.height + 'px');
    if (touch && gameTerminal.hasFocus()) {
      gameTerminal.box.scrollIntoView({ block: 'end' });
      gameTerminal.terminal.scrollToBottom();
    }
  };
  viewport.addEventListener('resize', follow);
  follow();
}

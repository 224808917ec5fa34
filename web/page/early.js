// Begun at once, while the rest of the page loads (game_run.js takes them
// up): compiling the game's module as it streams in, and claiming the
// saved game for this tab, so that one tab plays at a time.
//
// The claim is the browser's lock of that name, held until the page goes.
// A browser without locks hears from the other tabs of the page over a
// BroadcastChannel of the same name: a tab that holds the game answers
// every tab that asks.
'use strict';

(() => {
  const NAME = 'nerok-spielstand';
  // How long a tab listens for an answer before it takes the game, and how
  // often a waiting tab asks again (a tab that was killed never says it
  // has gone).
  const ANSWER_MS = 300;
  const ASK_AGAIN_MS = 1000;

  const early = {
    code: WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetch('nerok.wasm')).catch(() => null)
      : Promise.resolve(null),
  };
  window.nerokEarly = early;

  if (navigator.locks) {
    const holdUntilGone = () => new Promise((release) => addEventListener('pagehide', release));
    early.claim = new Promise((claimed) =>
      navigator.locks.request(NAME, { ifAvailable: true }, (lock) => {
        claimed(lock !== null);
        if (lock) return holdUntilGone();
        return undefined;
      }));
    // Resolves once the tab holds the game, after a claim that failed.
    early.hold = () =>
      new Promise((held) =>
        navigator.locks.request(NAME, () => {
          held();
          return holdUntilGone();
        }));
    return;
  }

  if (typeof BroadcastChannel !== 'function') {
    early.claim = Promise.resolve(true);
    early.hold = () => Promise.resolve();
    return;
  }

  const channel = new BroadcastChannel(NAME);
  // Two tabs that ask at the same moment: the one with the smaller number wins.
  const me = Math.random();
  let state = 'asking'; // 'holding' or 'waiting'
  let decided = null;
  let heldAgain = null;
  let timer = 0;

  function decide(holding) {
    clearTimeout(timer);
    state = holding ? 'holding' : 'waiting';
    if (holding && heldAgain) heldAgain();
    if (decided) {
      decided(holding);
      decided = null;
    }
    if (!holding) timer = setTimeout(ask, ASK_AGAIN_MS);
  }

  function ask() {
    state = 'asking';
    channel.postMessage({ ask: me });
    timer = setTimeout(() => decide(true), ANSWER_MS);
  }

  channel.onmessage = ({ data }) => {
    if (data.ask !== undefined) {
      if (state === 'holding') channel.postMessage({ held: me });
      else if (state === 'asking') channel.postMessage({ asking: me });
    } else if (data.held !== undefined) {
      if (state !== 'holding') decide(false);
    } else if (data.asking !== undefined) {
      if (state === 'asking' && data.asking < me) decide(false);
    } else if (data.gone !== undefined) {
      if (state === 'waiting') {
        clearTimeout(timer);
        ask();
      }
    }
  };
  addEventListener('pagehide', () => {
    if (state === 'holding') channel.postMessage({ gone: me });
    state = 'gone';
    clearTimeout(timer);
  });

  early.claim = new Promise((resolve) => {
    decided = resolve;
    ask();
  });
  early.hold = () =>
    new Promise((resolve) => {
      if (state === 'holding') resolve();
      else heldAgain = resolve;
    });
})();

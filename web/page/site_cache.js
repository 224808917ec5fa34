// The site's files are cached for play without a network once the game
// first waits for the player, so that caching never slows the start.

let caching = false;

export function cacheTheSite() {
  if (caching || !('serviceWorker' in navigator)) return;
  caching = true;
  navigator.serviceWorker.register('service_worker.js').catch(() => {});
}

// The site's files are cached for play without a network by a service
// worker (service_worker.js), registered once.

let caching = false;

export function cacheTheSite() {
  if (caching || !('serviceWorker' in navigator)) return;
  caching = true;
  navigator.serviceWorker.register('service_worker.js').catch(() => {});
}

// The site's files are cached for play without a network by a service
// worker (service_worker.js), registered once.

let caching = false;

// A new version of the site has taken over from the one that served this
// page (its service worker replaced the one in charge at the load). The
// module, its catalog and the guide of this page are then of the old
// version; the next game starts from a reload.
let replaced = false;
if (typeof navigator !== 'undefined' && navigator.serviceWorker?.controller) {
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    replaced = true;
  });
}

export function siteReplaced() {
  return replaced;
}

export function cacheTheSite() {
  if (caching || !('serviceWorker' in navigator)) return;
  caching = true;
  navigator.serviceWorker.register('service_worker.js').catch(() => {});
}

// The English catalog and guide, kept for play without a network once the
// page has asked for English (the service worker caches them only then).
export function keepEnglish() {
  if (typeof navigator === 'undefined' || !('serviceWorker' in navigator)) return;
  navigator.serviceWorker.ready
    .then((registration) =>
      registration.active?.postMessage({ keep: ['nerok.en.mo', 'guide.en.md'] }))
    .catch(() => {});
}

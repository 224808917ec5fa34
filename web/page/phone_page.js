// On a small screen the page around the game stays in reach: the tips for
// touch over the terminal on a first visit, the page's controls from the
// key bar's row (and the game back in full view after using one), notes
// over the terminal instead of below it, and the full-screen button
// showing whether full screen is on.

const TIPS_SETTING = 'nerok-tipps-gelesen';
// The layout in which the page's controls lie below the game (see
// nerok_page.css).
const STACKED = '(max-width: 50rem), (orientation: landscape) and (max-height: 30rem)';

export function setUpPhonePage({ touch, afterControl }) {
  const $ = (id) => document.getElementById(id);
  showTips($('touch-tips'), $('touch-tips-close'), touch, afterControl);
  reachControls($('page-controls'), $('page-side'));
  overlayNotes($('notes'));
  showFullScreen($('full-screen'));
}

// Shown until the player closes them, once for good.
function showTips(tips, close, touch, afterControl) {
  if (!touch || remembered(TIPS_SETTING)) return;
  tips.hidden = false;
  close.addEventListener('click', () => {
    tips.hidden = true;
    remember(TIPS_SETTING);
    afterControl();
  });
}

function stacked() {
  return window.matchMedia ? window.matchMedia(STACKED).matches : false;
}

// The game's box in full view: the top of the page, where it lies.
function backToTheTop() {
  if (stacked()) window.scrollTo({ top: 0, behavior: 'instant' });
}

function reachControls(button, side) {
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => side.scrollIntoView({ block: 'start' }));
  // After a control has done its work; the guide opens to be read.
  const done = (event) => {
    if (event.target.closest('button, select, input, #download, #upload')) {
      setTimeout(backToTheTop, 0);
    }
  };
  side.addEventListener('click', (event) => {
    if (!event.target.closest('select, input')) done(event);
  });
  side.addEventListener('change', done);
  document.addEventListener('fullscreenchange', () => setTimeout(backToTheTop, 0));
}

// A tap puts the notes away until the next one comes.
function overlayNotes(notes) {
  notes.addEventListener('click', () => notes.classList.add('put-away'));
  new MutationObserver(() => notes.classList.remove('put-away')).observe(notes,
    { childList: true });
}

function showFullScreen(button) {
  // A browser without full screen for pages (as on some phones) gets no
  // button that does nothing.
  if (document.fullscreenEnabled === false) button.hidden = true;
  const show = () => button.setAttribute('aria-pressed', String(Boolean(document.fullscreenElement)));
  document.addEventListener('fullscreenchange', show);
  show();
}

function remembered(name) {
  try {
    return localStorage.getItem(name) === '1';
  } catch (error) {
    return false;
  }
}

function remember(name) {
  try {
    localStorage.setItem(name, '1');
  } catch (error) {
    // Shown again at the next visit.
  }
}

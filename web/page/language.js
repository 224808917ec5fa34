// The page's language and the one the next game starts in: the switch
// beside the terminal changes both, the running game keeps its own. For a
// game in English the compiled catalog goes into the module's file system.

import { NOTES, showLabels } from './page_texts.js';
import { keepEnglish } from './site_cache.js';

export const LANGUAGES = ['de', 'en'];
const LANGUAGE_SETTING = 'nerok-sprache';
// A catalog that has not come by then is given up: an English game waits
// for it before it shows anything, and plays in German without it.
const CATALOG_WAIT_MS = 5000;

export class PageLanguage {
  constructor(parameters) {
    this.parameters = parameters;
    const chosen = chooseLanguage(parameters);
    this.language = chosen.language;
    this.ignored = chosen.ignored;
    this.listeners = [];
    this.catalog = null;
    showLabels(this.language);
    // Fetched with the module for an English page; a German one fetches it
    // only once the switch asks for English (the service worker keeps a
    // copy for play without a network).
    if (this.language === 'en') {
      this.fetchCatalog();
      keepEnglish();
    }
  }

  get texts() {
    return NOTES[this.language];
  }

  onChange(listener) {
    this.listeners.push(listener);
  }

  // The switch: the page changes at once, the game at its next start. The
  // choice is remembered; a ?lang= in the address, which would otherwise
  // win over it at the next visit, is taken out of the address.
  switchTo(code) {
    if (code === this.language) return;
    this.language = code;
    rememberLanguage(code);
    showLabels(code);
    if (code === 'en') {
      this.fetchCatalog();
      keepEnglish();
    }
    if (this.parameters.has('lang')) {
      this.parameters.delete('lang');
      const search = this.parameters.toString();
      history.replaceState(history.state, '', location.pathname + (search ? '?' + search : ''));
    }
    for (const listener of this.listeners) listener(code);
  }

  // The compiled English catalog, or null when it could not be had in time.
  fetchCatalog() {
    if (!this.catalog) {
      const stop = new AbortController();
      const timer = setTimeout(() => stop.abort(), CATALOG_WAIT_MS);
      this.catalog = fetch('nerok.en.mo', { signal: stop.signal })
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .catch(() => null)
        .finally(() => clearTimeout(timer));
    }
    return this.catalog;
  }

  // Puts the catalog at the path where the game looks for it; false for a
  // German game.
  async openCatalog(module, path, gameLanguage) {
    if (gameLanguage !== 'en') return false;
    const bytes = await this.fetchCatalog();
    if (!bytes) {
      this.catalog = null; // tried again at the next start
      return false;
    }
    module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    module.FS.writeFile(path, new Uint8Array(bytes));
    return true;
  }
}

// The language of the page and of the next game: ?lang=de|en, else the
// choice remembered from the switch, else the first of English and German
// among the browser's preferred languages, else German. A ?lang= with
// another value is returned as `ignored`.
export function chooseLanguage(parameters) {
  const asked = parameters.get('lang');
  if (LANGUAGES.includes(asked)) return { language: asked };
  const ignored = asked === null ? undefined : asked;
  const remembered = rememberedLanguage();
  if (remembered) return { language: remembered, ignored };
  for (const tag of navigator.languages || [navigator.language || '']) {
    const code = tag.toLowerCase().split('-')[0];
    if (LANGUAGES.includes(code)) return { language: code, ignored };
  }
  return { language: 'de', ignored };
}

function rememberedLanguage() {
  try {
    const value = localStorage.getItem(LANGUAGE_SETTING);
    return LANGUAGES.includes(value) ? value : null;
  } catch (error) {
    return null;
  }
}

function rememberLanguage(language) {
  try {
    localStorage.setItem(LANGUAGE_SETTING, language);
  } catch (error) {
    // Not remembered; the page still shows it until it is left.
  }
}

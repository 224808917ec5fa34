#include "web/browser_page.h"

#include <emscripten.h>

#include <cstdlib>

#include "game/language.h"
#include "game/recovery_file.h"
#include "game/save_game.h"
#include "settings.h"

// The calls into the page. Each EM_ASYNC_JS function suspends the game
// (through Asyncify) until the page's promise settles; nothing polls. A
// promise that rejects wakes the game as a failed operation (a failed save,
// no saved game, German texts, the end of input), never a game that waits
// for ever. The JavaScript is kept from clang-format, which would take it for
// C++.

// clang-format off

EM_JS(void, nerok_page_show, (const char* bytes, int size),
      { Module.nerokIo.show(HEAPU8.slice(bytes, bytes + size)); });

// A pause the page could not time is timed here.
EM_ASYNC_JS(void, nerok_page_wait, (double ms), {
  try {
    await Module.nerokIo.wait(ms);
  } catch (e) {
    await new Promise((resolve) => setTimeout(resolve, ms));
  }
});

// kind: 0 any key, 1 one of a menu's keys, 2 a typed line; keys: the
// menu's keys, each ended by a line feed. 1 once the player has typed, 0
// when no input can come any more.
EM_ASYNC_JS(int, nerok_page_wait_for_typing, (int kind, const char* keys), {
  try {
    await Module.nerokIo.waitForTyping({
      kind: ['key', 'choice', 'line'][kind],
      keys: UTF8ToString(keys).split('\n').slice(0, -1),
    });
    return 1;
  } catch (e) {
    return 0;
  }
});

// The size of the oldest input not yet taken (0 when there is none), and
// taking it into a buffer of that size.
EM_JS(int, nerok_page_typed_size, (), { return Module.nerokIo.typedSize(); });
EM_JS(void, nerok_page_take_typed, (char* buffer),
      { HEAPU8.set(Module.nerokIo.takeTyped(), buffer); });

EM_JS(int, nerok_page_columns, (), { return Module.nerokIo.columns(); });

// Begins bringing the saved game into the folder; nerok_page_await_saves
// waits for it: 1 when the folder holds the saves, 0 when it could not be
// made.
EM_JS(void, nerok_page_open_saves, (const char* folder, const char* file, const char* kept), {
  Module.nerokSavesOpened = new Promise((resolve) => {
    resolve(Module.nerokIo.openSaves(UTF8ToString(folder), UTF8ToString(file),
                                     UTF8ToString(kept)));
  }).then((opened) => opened !== false, () => false);
});

EM_JS(void, nerok_page_title_shown, (int columns), { Module.nerokIo.titleShown(columns); });

EM_ASYNC_JS(int, nerok_page_await_saves, (), { return (await Module.nerokSavesOpened) ? 1 : 0; });

EM_ASYNC_JS(int, nerok_page_persist_saves, (), {
  try {
    return (await Module.nerokIo.persistSaves()) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// 1 once the page has put the English catalog at the path, 0 for a game in
// German.
EM_ASYNC_JS(int, nerok_page_open_catalog, (const char* path), {
  try {
    return (await Module.nerokIo.openCatalog(UTF8ToString(path))) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, nerok_page_language_spoken, (int english),
      { Module.nerokIo.languageSpoken(english ? 'en' : 'de'); });

// Copies the parameter into buffer (when it fits) and returns its length in
// bytes, or -1 when the address has no such parameter.
EM_JS(int, nerok_page_parameter, (const char* name, char* buffer, int size), {
  const value = Module.nerokIo.parameter(UTF8ToString(name));
  if (value == null) return -1;  // null or undefined
  const needed = lengthBytesUTF8(value);
  if (needed < size) stringToUTF8(value, buffer, size);
  return needed;
});

EM_JS(void, nerok_page_note_ignored,
      (const char* name, const char* value, const char* lowest, const char* highest), {
  Module.nerokIo.noteIgnored(UTF8ToString(name), UTF8ToString(value),
                             { lowest: UTF8ToString(lowest), highest: UTF8ToString(highest) });
});

EM_JS(void, nerok_page_game_under_way, (int underWay),
      { Module.nerokIo.gameUnderWay(underWay !== 0); });

EM_JS(void, nerok_page_fail, (const char* what),
      { throw new Error('stopped at an exception: ' + UTF8ToString(what)); });

// clang-format on

namespace nerok {

void BrowserPage::show(std::string_view bytes) {
  nerok_page_show(bytes.data(), static_cast<int>(bytes.size()));
}

double BrowserPage::nowMs() { return emscripten_get_now(); }

void BrowserPage::waitUntil(double deadlineMs) {
  const double ms = deadlineMs - emscripten_get_now();
  if (ms > 0) nerok_page_wait(ms);
}

void BrowserPage::waitForTyping(const WantedInput& wanted) {
  std::string keys;
  for (std::string_view key : wanted.keys) {
    // Only keys the page can send as they are: printable ASCII.
    if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7f) keys.append(key).push_back('\n');
  }
  if (nerok_page_wait_for_typing(static_cast<int>(wanted.kind), keys.c_str()) == 0) {
    throw InputEnded{};
  }
}

std::string BrowserPage::takeTyped() {
  std::string typed(static_cast<std::size_t>(nerok_page_typed_size()), '\0');
  if (!typed.empty()) nerok_page_take_typed(typed.data());
  return typed;
}

int BrowserPage::columns() { return nerok_page_columns(); }

bool BrowserSaveStore::awaitOpened() {
  if (!opened_) {
    beforeWait_();
    usable_ = nerok_page_await_saves() == 1;
    opened_ = true;
  }
  return usable_;
}

std::optional<std::string> BrowserSaveStore::read() {
  if (!awaitOpened()) return std::nullopt;
  return SaveFileStore::read();
}

bool BrowserSaveStore::write(std::string_view contents) {
  if (!awaitOpened()) return false;
  // Writing waits for the browser's storage too (an fsync stores the folder).
  beforeWait_();
  return SaveFileStore::write(contents) && nerok_page_persist_saves() == 1;
}

void openBrowserSaves() {
  nerok_page_open_saves(kWebSaveFolder, kWebSaveFile, recoveryPathFor(kWebSaveFile).c_str());
}

void announceTitle(int columns) { nerok_page_title_shown(columns); }

std::string pageLanguage(const char* localeFolder) {
  return nerok_page_open_catalog(englishCatalogPath(localeFolder).c_str()) == 1 ? "en" : "de";
}

void announceLanguage(bool english) { nerok_page_language_spoken(english ? 1 : 0); }

std::optional<std::string> pageParameter(const char* name) {
  std::string value(64, '\0');
  int size = nerok_page_parameter(name, value.data(), static_cast<int>(value.size()));
  if (size < 0) return std::nullopt;
  if (static_cast<std::size_t>(size) >= value.size()) {
    value.assign(static_cast<std::size_t>(size) + 1, '\0');
    size = nerok_page_parameter(name, value.data(), static_cast<int>(value.size()));
  }
  value.resize(static_cast<std::size_t>(size));
  return value;
}

void noteIgnoredParameter(const char* name, const std::string& value, const std::string& lowest,
                          const std::string& highest) {
  nerok_page_note_ignored(name, value.c_str(), lowest.c_str(), highest.c_str());
}

void announceGameUnderWay(bool underWay) { nerok_page_game_under_way(underWay ? 1 : 0); }

void failOnPage(const char* what) {
  nerok_page_fail(what);
  std::abort();  // not reached: the call throws
}

namespace {
BufferedConsole* paceTarget = nullptr;
}  // namespace

void offerPaceChanges(BufferedConsole* console) { paceTarget = console; }

}  // namespace nerok

// Called by the page's speed control: the pace as ?speed= takes it, read by
// the same setting. 1 when taken (from the next pause on), 0 when the text
// is no pace; a pace while no game runs is only checked.
extern "C" EMSCRIPTEN_KEEPALIVE int nerok_set_pace(const char* text) {
  const nerok::Setting<double> pace = nerok::pauseScaleSetting(text);
  if (!pace.value) return 0;
  if (nerok::paceTarget != nullptr) nerok::paceTarget->setPauseScale(*pace.value);
  return 1;
}

// Called by the page for a save file the player brought in: 1 when "0" in
// the start menu would continue it, 0 when not. The page then stores it
// itself: a write here would suspend the game's module (with Asyncify, an
// fsync on the browser's storage waits for it), which only the game's own
// calls may do.
extern "C" EMSCRIPTEN_KEEPALIVE int nerok_save_continues(const char* bytes, int size) {
  return nerok::saveContinues(std::string_view(bytes, static_cast<std::size_t>(size))) ? 1 : 0;
}

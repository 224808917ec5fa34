#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/web_console.h"
#include "game/save_store.h"

namespace nerok {

// The web edition's link to the page that runs it. The page hands the
// module an object `nerokIo` (see web/page/game_run.js) that shows text in its
// terminal widget, collects what the player types, waits, keeps the saved
// game in the browser's storage and learns whether a game is under way.

// The folder in the module's file system that the page keeps in the
// browser's storage, and the saved game in it (the page learns both from
// openBrowserSaves, and names a download after the file).
inline constexpr const char* kWebSaveFolder = "/nerok";
inline constexpr const char* kWebSaveFile = "save.txt";
inline std::string webSavePath() { return std::string(kWebSaveFolder) + "/" + kWebSaveFile; }
// The folder the page puts the English catalog in, as on disk:
// /locale/en/LC_MESSAGES/nerok.mo.
inline constexpr const char* kWebLocaleFolder = "/locale";

class BrowserPage : public WebPage {
 public:
  void show(std::string_view bytes) override;
  double nowMs() override;
  void waitUntil(double deadlineMs) override;
  void waitForTyping(const WantedInput& wanted) override;
  std::string takeTyped() override;
  int columns() override;
};

// The saved game in the module's file system, written with the same safe
// replacement as on disk; a save counts only once the page has also put it
// into the browser's storage. The page brings the stored game from the
// browser's storage while the game starts (openBrowserSaves); the store
// waits for that only when it is first used, so the start never waits.
// When the page could not make the folder, there is no saved game and
// every save fails. beforeWait is called before the store waits for the
// page, so that what the game has written until then is shown meanwhile.
class BrowserSaveStore : public SaveFileStore {
 public:
  explicit BrowserSaveStore(std::function<void()> beforeWait)
      : SaveFileStore(webSavePath()), beforeWait_(std::move(beforeWait)) {}
  std::optional<std::string> read() override;
  bool write(std::string_view contents) override;

 private:
  // True when the folder holds the saves.
  bool awaitOpened();
  std::function<void()> beforeWait_;
  bool opened_ = false;
  bool usable_ = false;
};

// Asks the page to bring the saved game from the browser's storage into
// the module's file system; returns at once. The page learns the folder,
// the saved game's file and the kept game's file beside it.
void openBrowserSaves();

// Tells the page that the intro's title comes next, this many columns
// wide: on a narrow screen the page makes the font small enough for it
// until the player answers.
void announceTitle(int columns);

// The language the page plays in, "en" or "de". For English the page has
// put the catalog into the module's file system where selectLanguage looks
// for it under the locale folder (it may wait for it to arrive); when it
// could not, the game is German.
std::string pageLanguage(const char* localeFolder);

// Tells the page which language the game speaks.
void announceLanguage(bool english);

// A parameter of the page's address (?seed=..., ?speed=...), or nothing.
std::optional<std::string> pageParameter(const char* name);

// Shows a note below the terminal that the parameter's value was ignored,
// with the range its values must lie in.
void noteIgnoredParameter(const char* name, const std::string& value, const std::string& lowest,
                          const std::string& highest);

// Tells the page whether a game is under way (false in the intro, the
// start menu and the tutorial it leads to): a saved game brought in then
// cannot be overwritten by a game that has not begun.
void announceGameUnderWay(bool underWay);

// Ends the game as failed, with what went wrong: the page's run of main
// fails with an Error that says it (an exception of C++ would reach the
// page as a bare number).
[[noreturn]] void failOnPage(const char* what);

// The console whose pace the page's speed control sets (nerok_set_pace),
// or nullptr while there is none.
void offerPaceChanges(BufferedConsole* console);

}  // namespace nerok

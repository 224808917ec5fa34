// The web edition's entry point: the same game as main.cpp, in the browser's
// terminal widget, with its settings from the page's address and its saved
// game in the browser's storage.

#include <cstdlib>
#include <optional>
#include <string>

#include "console/web_console.h"
#include "game/game.h"
#include "game/language.h"
#include "game/random.h"
#include "places.h"
#include "settings.h"
#include "web/browser_keeper.h"
#include "web/browser_page.h"

namespace {

// A setting from the page's address, read like its environment variable in
// the terminal game: ?speed= is NEROK_PAUSE_SCALE, ?seed= is NEROK_SEED. A
// value the setting cannot take is left unset, with a note on the page.
template <typename T>
std::optional<T> fromAddress(const char* name, nerok::Setting<T> (*read)(const char*)) {
  const std::optional<std::string> text = nerok::pageParameter(name);
  if (!text) return std::nullopt;
  const nerok::Setting<T> setting = read(text->c_str());
  if (!setting.warning.empty()) nerok::noteIgnoredParameter(name, *text);
  return setting.value;
}

int play() {
  using namespace nerok;
  const double pauseScale = fromAddress("speed", pauseScaleSetting).value_or(kNormalPace);
  const std::optional<std::uint64_t> chosenSeed = fromAddress("seed", seedSetting);
  openBrowserSaves();  // the intro plays meanwhile
  const Language spoken = selectLanguage(pageLanguage(kWebLocaleFolder), kWebLocaleFolder);
  announceLanguage(spoken == Language::kEnglish);

  BrowserPage page;
  WebConsole console(page);
  console.setPauseScale(pauseScale);
  // The speed control sets the pace of this console while it exists.
  struct PaceOffer {
    explicit PaceOffer(BufferedConsole& console) { offerPaceChanges(&console); }
    ~PaceOffer() { offerPaceChanges(nullptr); }
    PaceOffer(const PaceOffer&) = delete;
    PaceOffer& operator=(const PaceOffer&) = delete;
  } paceOffer(console);
  SeededRandom random(chosenSeed ? *chosenSeed : clockSeed());
  BrowserSaveStore saves;
  Game game(console, random);
  // The kept game: written at each menu the player could save in, and
  // continued from the start menu when the page's offer is taken.
  BrowserKeeper keeper(saves);
  game.setSaveStore(keeper.store());
  game.setKeeper(&keeper);
  const auto watchStartMenu = [&keeper](Place next) {
    keeper.setAtStartMenu(next == Place::StartMenu);
    return false;
  };
  try {
    game.run(placeTable(), Place::Intro, watchStartMenu);
  } catch (const InputEnded&) {
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

int main() {
  const int status = play();
  nerok::announceGameEnd(status);
  return status;
}

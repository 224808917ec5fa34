// The web edition's entry point: the same game as main.cpp, in the browser's
// terminal widget, with its settings from the page's address and its saved
// game in the browser's storage.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "console/terminal_settings.h"
#include "console/web_console.h"
#include "game/game.h"
#include "game/language.h"
#include "game/random.h"
#include "game/start_up.h"
#include "places.h"
#include "settings.h"
#include "web/browser_keeper.h"
#include "web/browser_page.h"
#include "web/browser_recording.h"

namespace {

std::string asText(std::uint64_t value) { return std::to_string(value); }
std::string asText(double value) { return std::to_string(std::llround(value)); }

// A setting from the page's address, read like its environment variable in
// the terminal game: ?speed= is NEROK_PAUSE_SCALE, ?seed= is NEROK_SEED. A
// value the setting cannot take is left unset, with a note on the page
// that names the range of its values.
template <typename T>
std::optional<T> fromAddress(const char* name, nerok::Setting<T> (*read)(const char*), T highest) {
  const std::optional<std::string> text = nerok::pageParameter(name);
  if (!text) return std::nullopt;
  const nerok::Setting<T> setting = read(text->c_str());
  if (!setting.warning.empty()) {
    nerok::noteIgnoredParameter(name, *text, "0", asText(highest));
  }
  return setting.value;
}

int play() {
  using namespace nerok;
  const double pauseScale =
      fromAddress("speed", pauseScaleSetting, kMaxPauseScale).value_or(kNormalPace);
  const std::optional<std::uint64_t> chosenSeed =
      fromAddress("seed", seedSetting, std::numeric_limits<std::uint64_t>::max());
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
  const std::uint64_t seed = chosenSeed ? *chosenSeed : clockSeed();
  SeededRandom random(seed);
  // What the game has written shows while it waits for the browser's storage.
  BrowserSaveStore saves([&console] { console.flush(); });
  Game game(console, random);
  // The kept game: written at each menu the player could save in, and
  // continued from the start menu when the page's offer is taken.
  BrowserKeeper keeper(saves);
  // Every game is recorded for a bug report, the kept game's load included.
  PageRecorder recorder(console, keeper.store(), seed);
  game.setSaveStore(recorder.store());
  game.setKeeper(&keeper);
  // Until the game leaves the start menu for a game, a saved game may be
  // brought in; the offer of the kept game is taken in the start menu only.
  const auto watch = [&keeper](Place next) {
    keeper.setAtStartMenu(next == Place::StartMenu);
    announceGameUnderWay(next != Place::StartMenu && next != Place::Tutorial);
    return false;
  };
  announceTitle(static_cast<int>(titleBanner()[0].size()));
  try {
    game.run(placeTable(), Place::Intro, watch);
  } catch (const InputEnded&) {
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

// The page learns the end of the game when main returns, and its failure
// when main throws.
int main() {
  try {
    return play();
  } catch (const std::exception& e) {
    nerok::failOnPage(e.what());
  } catch (...) {
    nerok::failOnPage("unknown");
  }
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console/terminal_console.h"
#include "game/game.h"
#include "game/language.h"
#include "game/random.h"
#include "game/save_file.h"
#include "places.h"
#include "replay_main.h"
#include "settings.h"

namespace {

// A setting from the environment. A value the setting cannot take is named
// in one line on standard error, while the terminal is still as the player
// left it, and then left unset.
template <typename T>
std::optional<T> fromEnvironment(const char* name, nerok::Setting<T> (*read)(const char*)) {
  const nerok::Setting<T> setting = read(std::getenv(name));
  if (!setting.warning.empty()) std::fprintf(stderr, "%s\n", setting.warning.c_str());
  return setting.value;
}

// The folder of the compiled catalogs: share/locale beside the binary when
// it runs from the build folder, which holds the catalog there, else the
// folder the catalogs were installed in.
std::string localeDir() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof path) {
    std::string beside(path, static_cast<std::size_t>(length));
    beside.erase(beside.rfind('/') + 1);
    beside += "share/locale";
    if (::access((beside + "/en/LC_MESSAGES/nerok.mo").c_str(), R_OK) == 0) return beside;
  }
  return NEROK_LOCALEDIR;
}

// The language the player's settings ask for. English without its catalog
// is named on standard error, and the game is played in German.
void chooseLanguage() {
  using namespace nerok;
  const std::string code = languageCode(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                        std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  if (code != "en") return;
  const std::string folder = localeDir();
  if (selectLanguage(code, folder) != Language::kEnglish) {
    std::fprintf(stderr, "nerok: no English catalog in %s; playing in German\n", folder.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nerok;
  const CommandLine command =
      parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  switch (command.action) {
    case CommandLine::Action::kHelp:
      std::fputs(usageText().c_str(), stdout);
      return EXIT_SUCCESS;
    case CommandLine::Action::kVersion:
      std::printf("%s\n", versionLine().c_str());
      return EXIT_SUCCESS;
    case CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", command.error.c_str());
      return kExitUsage;
    case CommandLine::Action::kReplay:
    case CommandLine::Action::kPlay:
      break;
  }

  // A replay takes its seed from the recording, so NEROK_SEED is not read
  // for it.
  const double pauseScale =
      fromEnvironment("NEROK_PAUSE_SCALE", pauseScaleSetting).value_or(kNormalPace);
  chooseLanguage();
  if (command.action == CommandLine::Action::kReplay) {
    return replayRecording(command.replayFile.c_str(), pauseScale);
  }
  const std::optional<std::uint64_t> chosenSeed = fromEnvironment("NEROK_SEED", seedSetting);

  try {
    TerminalConsole console;
    console.setPauseScale(pauseScale);
    const std::uint64_t seed = chosenSeed ? *chosenSeed : clockSeed();
    SeededRandom random(seed);
    Game game(console, random);
    game.setSavePath(savePathFromEnvironment());
    const GameRecorder recorder(console, seed, game);
    if (!recorder.ready()) return kExitUsage;
    game.run(placeTable(), Place::Intro);
  } catch (const InputEnded&) {
    std::fprintf(stderr, "nerok: %s\n", tr("Eingabe beendet, Spiel nicht gespeichert.").c_str());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "console/terminal_console.h"
#include "game/game.h"
#include "game/random.h"
#include "game/save_file.h"
#include "places.h"
#include "replay_main.h"
#include "settings.h"

namespace {

// Every pause at its designed length.
constexpr double kNormalPace = 1;

// A setting from the environment. A value the setting cannot take is named
// in one line on standard error, while the terminal is still as the player
// left it, and then left unset.
template <typename T>
std::optional<T> fromEnvironment(const char* name, nerok::Setting<T> (*read)(const char*)) {
  const nerok::Setting<T> setting = read(std::getenv(name));
  if (!setting.warning.empty()) std::fprintf(stderr, "%s\n", setting.warning.c_str());
  return setting.value;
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
    std::fputs("nerok: Eingabe beendet, Spiel nicht gespeichert.\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
